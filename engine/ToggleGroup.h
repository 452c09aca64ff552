#pragma once
// A set of toggles of which at most one is on (tabs, radio choices).
#include <vector>

#include "Behaviour.h"
#include "Fields.h"
#include "Toggle.h"

namespace engine {

class ToggleGroup : public Behaviour {
  public:
    bool allowSwitchOff = false;  // false: clicking the one that is on keeps it on
    static void Describe(Fields<ToggleGroup>& f);
    Toggle* ActiveToggle() const;  // the first one that is on, or nullptr
    bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    void Start() override;  // more than one on at start: the first wins

  private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyOn(Toggle* t, bool notify);
    std::vector<Toggle*> toggles_;
};

}  // namespace engine
