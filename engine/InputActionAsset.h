#pragma once
// A set of action maps and control schemes, built in code or loaded from a description file.
//
// Description files (JSON):
//   {"name": "PlayerControls",
//    "controlSchemes": [{"name": "Keyboard&Mouse", "bindingGroup": "Keyboard&Mouse",
//                        "devices": ["<Keyboard>", {"devicePath": "<Mouse>", "isOptional": false}]}],
//    "maps": [{"name": "UI", "actions": [
//      {"name": "SpeedZero", "type": "Button", "expectedControlType": "Button", "initialStateCheck": false,
//       "bindings": ["*/{Cancel}",
//                    {"path": "<Gamepad>/start", "groups": "Gamepad", "name": "pad"},
//                    {"composite": "OneModifier", "name": "Shift0", "groups": "Keyboard&Mouse",
//                     "modifiersOrder": "Ordered",
//                     "parts": {"modifier": ["<Keyboard>/shift", "<Keyboard>/leftMeta"],
//                               "binding": "<Keyboard>/0"}},
//                    {"composite": "2DVector", "mode": "Digital", "parts": {"up": "<Keyboard>/w", ...}}]}]}]}
// "type" is Button, Value or PassThrough; "groups" is "A;B" or ["A", "B"] (none: every scheme); a part is a
// path, {"path", "groups"} or an array of these. Unknown keys, devices, controls, composites and parts,
// groups no declared scheme has, and names used twice are errors.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "InputAction.h"
#include "InputActionMap.h"

namespace engine {

class InputActionAsset {
  public:
    // Parses a description; `source` names it in errors. Throws InputActionError.
    static std::unique_ptr<InputActionAsset> FromJson(const std::string& json,
                                                      const std::string& source = "<text>");
    static std::unique_ptr<InputActionAsset> LoadFile(const std::string& path);  // throws InputActionError
    // As LoadFile; on failure nullptr, the message in `error` and in the log.
    static std::unique_ptr<InputActionAsset> TryLoadFile(const std::string& path, std::string& error);

    InputActionAsset() = default;
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    std::string name;
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
    InputActionMap* FindActionMap(const std::string& name) const;
    // "Map/Action", or an action name searched in every map; nullptr if absent.
    InputAction* FindAction(const std::string& name) const;
    std::vector<InputAction*> actions() const;  // every action, map by map
    bool Contains(const InputAction* action) const;
    // The first binding with this path (or composite type): its action and index there; {nullptr, -1} if
    // none.
    std::pair<InputAction*, int> FindBinding(const std::string& path) const;
    std::vector<InputBinding> bindings() const;
    InputActionMap& AddActionMap(const std::string& name);  // throws InputActionError if the name is taken

    const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }
    int FindControlSchemeIndex(const std::string& name) const;  // -1 if absent
    void AddControlScheme(InputControlScheme scheme);

    void Enable();
    void Disable();
    bool enabled() const;

    // Only bindings of this group (and bindings with no group) act; "" lifts the mask.
    void SetBindingMask(const std::string& group);
    const std::string& bindingMask() const { return bindingMask_; }
    // Only bindings on these device layouts ("<Gamepad>") act; nullopt lifts the restriction.
    void SetDevices(std::optional<std::vector<std::string>> devices);
    const std::optional<std::vector<std::string>>& devices() const { return devices_; }

  private:
    friend class InputAction;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
    std::string bindingMask_;
    std::optional<std::vector<std::string>> devices_;
};

}  // namespace engine
