/*
 * Switches a boolean on click or submit, shows it by enabling a graphic, and reports changes to
 * listeners. Both setters meet in Set, which checks whether the group allows switching off and has
 * it turn the others off. A toggle joins its group only when active and enabled, and leaves on
 * disable; registeredIn_ records the membership separately from the group field.
 */
#include "Toggle.h"

#include "Registry.h"
#include "ToggleGroup.h"

namespace engine {

CLAIMDESK_COMPONENT(Toggle);

void Toggle::Describe(Fields<Toggle>& f) {
    f.Base<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

void Toggle::Awake() {
    Selectable::Awake();
    UpdateGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Joins the group again, since OnDisable left it.
    SetGroup(group.get());
    UpdateGraphic();
}

void Toggle::OnDisable() {
    if (registeredIn_) registeredIn_->Unregister(this);
    registeredIn_ = nullptr;
    Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (registeredIn_ && registeredIn_ != g) registeredIn_->Unregister(this);
    group = g;
    registeredIn_ = nullptr;
    if (g && isActiveAndEnabled()) {
        // One already on in the group keeps it: the first one on wins, whatever the order of enabling.
        Toggle* on = g->ActiveToggle();
        // ActiveToggle is read before registering, since afterwards it could return this toggle
        // itself.
        g->Register(this);
        registeredIn_ = g;
        if (isOn && on && on != this) {
            // Assigned directly, so onValueChanged does not fire for the toggle that gives way.
            isOn = false;
            UpdateGraphic();
        }
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = registeredIn_;
    // A group that must keep one on refuses to switch off its only active toggle.
    if (!on && isOn && g && !g->allowSwitchOff && g->ActiveToggle() == this) return;
    if (on == isOn) return;
    isOn = on;
    UpdateGraphic();
    // The others go off, with their callbacks, before this one's callback runs: moving from tab A
    // to tab B reports A false, then B true.
    if (on && g) g->NotifyOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn);
}

void Toggle::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == 0 && IsInteractable()) ForwardDown(e);
}
void Toggle::OnDrag(const PointerEventData& e) {
    ForwardDrag(e);
}
void Toggle::OnPointerUp(const PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (e.button == 0) ForwardUp(e);
}

void Toggle::OnPointerClick(const PointerEventData& e) {
    if (e.button != 0 || clickCancelled_ || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::OnSubmit() {
    if (IsInteractable()) SetIsOn(!isOn);
}

}  // namespace engine
