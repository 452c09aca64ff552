/*
 * Turns wheel movement into fixed scroll steps through an input action instead of the base view's
 * wheel handling. The action calls OnScrollPerformed, which passes the movement to OnScroll only
 * while the pointer is over the view. OnEnable builds the listener and the action once and
 * OnDisable only switches the action off, so the pair can repeat.
 */
#include "game/presentation/ScrollRectCustom.h"

#include <cfloat>

#include "engine/Input.h"
#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(ScrollRectCustom);

void ScrollRectCustom::Describe(engine::Fields<ScrollRectCustom>& f) {
    f.Base<engine::ScrollRect>().Field("swallowMouseWheelScrolls",
                                       &ScrollRectCustom::swallowMouseWheelScrolls);
}

void ScrollRectCustom::OnEnable() {
    ScrollRect::OnEnable();
    // A nonzero barListener_ marks the listener as added, so enabling again does not add a second
    // one.
    if (verticalScrollbar && !barListener_)
        barListener_ = verticalScrollbar->onValueChanged.AddListener(
            [this](float v) { SetVerticalNormalizedPosition(v); });
    if (!scrollAction) {
        scrollAction =
            std::make_unique<engine::InputAction>("scroll", engine::InputActionType::Value, "<Mouse>/scroll");
        scrollAction->performed.Add([this](const auto& ctx) { OnScrollPerformed(ctx); }, this);
    }
    scrollAction->Enable();
}

void ScrollRectCustom::OnDisable() {
    if (scrollAction) scrollAction->Disable();
    ScrollRect::OnDisable();
}

void ScrollRectCustom::LateUpdate() {
    // The wheel was handled through the action; the view's own wheel handling would scroll a second time.
    if (IsMouseWheelRolling()) return;
    ScrollRect::LateUpdate();
}

void ScrollRectCustom::OnPointerEnter(const engine::PointerEventData&) {
    isMouseOver = true;
}
void ScrollRectCustom::OnPointerExit(const engine::PointerEventData&) {
    isMouseOver = false;
}

bool ScrollRectCustom::IsMouseWheelRolling() {
    return engine::Input::GetAxis(mouseScrollWheelAxis) != 0;
}

void ScrollRectCustom::OnScrollPerformed(const engine::InputAction::CallbackContext& ctx) {
    if (!isMouseOver || !IsMouseWheelRolling()) return;
    ScrollEventData e;
    e.scrollDelta = {0, ctx.ReadValue<engine::Vec2>().y};
    // OnScroll drops its event while the wheel is rolling and this flag is set, so it is lowered
    // for just this one call.
    swallowMouseWheelScrolls = false;
    OnScroll(e);
    swallowMouseWheelScrolls = true;
}

void ScrollRectCustom::OnScroll(const ScrollEventData& e) {
    if (IsMouseWheelRolling() && swallowMouseWheelScrolls) return;
    // Only the sign counts: 120 and 0.5 both give Scroll(1), -120 gives Scroll(-1), and 0 does
    // nothing.
    float y = e.scrollDelta.y;
    // One step of the view's sensitivity, whatever the wheel reported.
    if (y < -FLT_EPSILON)
        Scroll(-1);
    else if (y > FLT_EPSILON)
        Scroll(1);
}

}  // namespace game
