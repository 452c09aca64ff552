/*
 * Builds a map's list of uniquely named actions and switches them on and off as one. The map owns
 * its actions through unique_ptr, so pointers and references handed out stay valid while more are
 * added.
 */
#include "InputActionMap.h"

#include <algorithm>

#include "internal/InputControl.h"

namespace engine {

using namespace input_detail;

InputActionMap::InputActionMap(std::string name) : name_(std::move(name)) {}
InputActionMap::~InputActionMap() = default;

InputAction* InputActionMap::FindAction(const std::string& name) const {
    for (const auto& a : actions_)
        if (SameText(a->name(), name)) return a.get();
    return nullptr;
}

InputAction& InputActionMap::AddAction(const std::string& name, InputActionType type,
                                       std::string expectedControlType) {
    if (name.empty()) throw InputActionError("map \"" + name_ + "\": an action without a name");
    // FindAction ignores case, so "Jump" and "jump" cannot both be added.
    if (FindAction(name))
        throw InputActionError("map \"" + name_ + "\": action \"" + name + "\" appears twice");
    actions_.push_back(std::make_unique<InputAction>(name, type, "", std::move(expectedControlType)));
    // Through this pointer the action reaches the asset's mask and devices.
    actions_.back()->map_ = this;
    // Value actions always pick up a control that is already actuated.
    if (type == InputActionType::Value) actions_.back()->initialStateCheck_ = true;
    return *actions_.back();
}

void InputActionMap::Enable() {
    for (auto& a : actions_) a->Enable();
}
void InputActionMap::Disable() {
    // Callbacks of the cancels may free the map's owner; stop if this map went with it.
    std::vector<std::pair<InputAction*, std::shared_ptr<bool>>> list;
    // Each flag is shared with its action, whose destructor clears it, so it can still be read
    // after the action is freed.
    for (auto& a : actions_) list.emplace_back(a.get(), a->alive_);
    for (auto& [a, alive] : list)
        if (*alive) a->Disable();
}
bool InputActionMap::enabled() const {
    return std::any_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->enabled(); });
}

}  // namespace engine
