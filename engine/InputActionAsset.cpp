/*
 * Keeps a set of action maps and control schemes and answers lookups over them by name, path or
 * index. Names are compared without regard to case, and a search goes from the asset to its maps
 * and on to their actions. Changing the binding mask or the device list only stores the new value
 * and sets the shared ActionSystem::dirty flag; the next ActionSystem::Update that finds enabled
 * actions then reads them all again.
 */
#include "InputActionAsset.h"

#include <algorithm>

#include "internal/InputActionSystem.h"
#include "internal/InputControl.h"

namespace engine {

using namespace input_detail;

InputActionAsset::~InputActionAsset() = default;

InputActionMap* InputActionAsset::FindActionMap(const std::string& mapName) const {
    for (const auto& m : maps_)
        if (SameText(m->name(), mapName)) return m.get();
    return nullptr;
}

// Splits at the first slash, so "UI/Menu/Open" looks for the action "Menu/Open" in the map "UI"; a
// name with a slash is not tried in the other maps.
InputAction* InputActionAsset::FindAction(const std::string& actionName) const {
    size_t slash = actionName.find('/');
    if (slash != std::string::npos) {
        InputActionMap* m = FindActionMap(actionName.substr(0, slash));
        return m ? m->FindAction(actionName.substr(slash + 1)) : nullptr;
    }
    for (const auto& m : maps_)
        if (InputAction* a = m->FindAction(actionName)) return a;
    return nullptr;
}

std::vector<InputAction*> InputActionAsset::actions() const {
    std::vector<InputAction*> out;
    for (const auto& m : maps_)
        for (const auto& a : m->actions()) out.push_back(a.get());
    return out;
}

bool InputActionAsset::Contains(const InputAction* action) const {
    return action && action->actionMap() && action->actionMap()->asset() == this;
}

// Parts of composites have entries of their own in an action's bindings(), so a path used only as
// a part is found too, and the index counts those entries.
std::pair<InputAction*, int> InputActionAsset::FindBinding(const std::string& path) const {
    for (InputAction* a : actions()) {
        const auto& b = a->bindings();
        for (size_t i = 0; i < b.size(); ++i)
            if (SameText(b[i].path, path)) return {a, static_cast<int>(i)};
    }
    return {nullptr, -1};
}

std::vector<InputBinding> InputActionAsset::bindings() const {
    std::vector<InputBinding> out;
    for (InputAction* a : actions()) out.insert(out.end(), a->bindings().begin(), a->bindings().end());
    return out;
}

InputActionMap& InputActionAsset::AddActionMap(const std::string& mapName) {
    if (mapName.empty()) throw InputActionError("an action map without a name");
    if (FindActionMap(mapName)) throw InputActionError("map \"" + mapName + "\" appears twice");
    maps_.push_back(std::make_unique<InputActionMap>(mapName));
    // This back pointer lets the map's actions find the asset's mask and devices when they read
    // their bindings.
    maps_.back()->asset_ = this;
    return *maps_.back();
}

int InputActionAsset::FindControlSchemeIndex(const std::string& schemeName) const {
    for (size_t i = 0; i < schemes_.size(); ++i)
        if (SameText(schemes_[i].name, schemeName)) return static_cast<int>(i);
    return -1;
}

void InputActionAsset::AddControlScheme(InputControlScheme scheme) {
    // A scheme without a group answers to its own name.
    if (scheme.bindingGroup.empty()) scheme.bindingGroup = scheme.name;
    schemes_.push_back(std::move(scheme));
}

void InputActionAsset::SetBindingMask(const std::string& group) {
    bindingMask_ = group;
    ActionSystem::dirty = true;
}

void InputActionAsset::SetDevices(std::optional<std::vector<std::string>> devices) {
    devices_ = std::move(devices);
    ActionSystem::dirty = true;
}

void InputActionAsset::Enable() {
    for (auto& m : maps_) m->Enable();
}
void InputActionAsset::Disable() {
    for (auto& m : maps_) m->Disable();
}
bool InputActionAsset::enabled() const {
    return std::any_of(maps_.begin(), maps_.end(), [](const auto& m) { return m->enabled(); });
}

}  // namespace engine
