/*
 * Turns pointer and submit events into the button's three UIEvents. A click and a keyboard submit
 * both end in Press, the one place here that invokes onClick.
 */
#include "Button.h"

#include <algorithm>

#include "Registry.h"

namespace engine {

CLAIMDESK_COMPONENT(Button);

void Button::Describe(Fields<Button>& f) {
    f.Base<Selectable>()
        .Field("onClick", &Button::onClick)
        .Field("onPress", &Button::onPress)
        .Field("onRelease", &Button::onRelease)
        .Method("Press", &Button::Press);
}

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != 0 || !IsInteractable()) return;
    ForwardDown(e);
    onPress.Invoke();
}

void Button::OnDrag(const PointerEventData& e) {
    ForwardDrag(e);
}

void Button::OnPointerUp(const PointerEventData& e) {
    // Read before the base handler runs, so the test below sees the state as it was before this
    // release.
    bool wasDown = isPointerDown();
    Selectable::OnPointerUp(e);
    if (e.button != 0 || !wasDown) return;
    ForwardUp(e);
    onRelease.Invoke();
}

void Button::OnPointerClick(const PointerEventData& e) {
    if (e.button != 0 || clickCancelled_) return;
    Press();
}

void Button::OnSubmit() {
    if (!IsInteractable()) return;
    // The floor keeps flash_ above zero: a fadeDuration of 0.05 gives 0.1, while 0.3 stays 0.3.
    flash_ = std::max(0.1f, colors.fadeDuration);
    Refresh(false);
    Press();
}

}  // namespace engine
