/*
 * Keeps the registered toggles in order of registration and turns off the rest when one goes on.
 * The first one on in that order counts as the active one.
 */
#include "ToggleGroup.h"

#include <algorithm>

#include "Registry.h"

namespace engine {

CLAIMDESK_COMPONENT(ToggleGroup);

void ToggleGroup::Describe(Fields<ToggleGroup>& f) {
    f.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}
void ToggleGroup::Unregister(Toggle* t) {
    std::erase(toggles_, t);
}

void ToggleGroup::NotifyOn(Toggle* on, bool notify) {
    // Iterates a copy, because a callback may register or unregister toggles and so change
    // toggles_.
    auto list = toggles_;
    for (Toggle* t : list)
        if (t != on && t->isOn) {
            t->isOn = false;
            t->UpdateGraphic();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Otherwise Toggle::Set would refuse to switch off the active toggle.
    allowSwitchOff = true;
    auto list = toggles_;
    for (Toggle* t : list) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::Start() {
    if (Toggle* first = ActiveToggle()) NotifyOn(first, false);
}

}  // namespace engine
