#pragma once
// A named group of input actions, enabled and disabled together.
#include <memory>
#include <string>
#include <vector>

#include "InputAction.h"

namespace engine {

class InputActionMap {
  public:
    explicit InputActionMap(std::string name);
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    InputActionAsset* asset() const { return asset_; }
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
    InputAction* FindAction(const std::string& name) const;  // nullptr if absent
    // Adds an action; throws InputActionError if the name is taken.
    InputAction& AddAction(const std::string& name, InputActionType type,
                           std::string expectedControlType = "");

    void Enable();  // every action of the map
    void Disable();
    bool enabled() const;  // any action of the map is enabled

  private:
    friend class InputActionAsset;
    std::string name_;
    InputActionAsset* asset_ = nullptr;
    std::vector<std::unique_ptr<InputAction>> actions_;
};

}  // namespace engine
