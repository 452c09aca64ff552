/*
 * Drives scroll views from the mouse wheel, from the current selection and on being enabled.
 * ScrollRectCustom receives the wheel through an input action and turns each report into a single
 * Scroll step, while a flag keeps wheel events from other paths out. AutoScrollRect checks the
 * selected object on each update and shifts the view just enough to bring it within limits.
 * Normalized position 1 is the top and 0 the bottom.
 */
#include "game/presentation/ScrollViews.h"

#include <cfloat>

#include "engine/Input.h"
#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(ScrollRectCustom);
CLAIMDESK_COMPONENT(AutoScrollRect);
CLAIMDESK_COMPONENT(ScrollToTop);

void ScrollRectCustom::Describe(engine::Fields<ScrollRectCustom>& f) {
    f.Base<engine::ScrollRect>().Field("swallowMouseWheelScrolls",
                                       &ScrollRectCustom::swallowMouseWheelScrolls);
}

void ScrollRectCustom::OnEnable() {
    ScrollRect::OnEnable();
    // A nonzero id from an earlier enable skips this, so the bar is not listened to twice.
    if (verticalScrollbar && !barListener_)
        barListener_ = verticalScrollbar->onValueChanged.AddListener(
            [this](float v) { SetVerticalNormalizedPosition(v); });
    // Created on the first enable and afterwards just switched on and off, so the callback is
    // added once.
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
    // OnScroll drops wheel events while this flag is set; clearing it around the call lets this
    // one through.
    swallowMouseWheelScrolls = false;
    OnScroll(e);
    swallowMouseWheelScrolls = true;
}

void ScrollRectCustom::OnScroll(const ScrollEventData& e) {
    if (IsMouseWheelRolling() && swallowMouseWheelScrolls) return;
    float y = e.scrollDelta.y;
    // One step of the view's sensitivity, whatever the wheel reported.
    if (y < -FLT_EPSILON)
        Scroll(-1);
    else if (y > FLT_EPSILON)
        Scroll(1);
}

void AutoScrollRect::Describe(engine::Fields<AutoScrollRect>& f) {
    using A = AutoScrollRect;
    f.Field("m_templateScrollRect", &A::m_templateScrollRect)
        .Field("m_templateViewportTransform", &A::m_templateViewportTransform)
        .Field("m_ContentRectTransform", &A::m_ContentRectTransform)
        .Field("bottomOverflow", &A::bottomOverflow)
        .Field("scrollSpeed", &A::scrollSpeed);
}

void AutoScrollRect::Update() {
    UpdateScrollToSelected(m_templateScrollRect, m_ContentRectTransform, m_templateViewportTransform);
}

void AutoScrollRect::UpdateScrollToSelected(engine::ScrollRect* view, engine::RectTransform* content,
                                            engine::RectTransform* viewport) {
    engine::GameObject* selected = engine::EventSystem::currentSelected();
    if (!view || !content || !viewport || !selected) return;
    engine::Transform* parent = selected->transform().parent();
    // Only direct children of the content are followed.
    if (!parent || &parent->gameObject() != &content->gameObject()) return;
    auto* sel = selected->GetComponent<engine::RectTransform>();
    if (!sel) return;
    m_SelectedRectTransform = sel;
    float contentH = content->rect().h, viewportH = viewport->rect().h, selH = sel->rect().h;
    // Height of the entry above the content's bottom: content 1000, viewport y 0 and entry y -400
    // give 1000 - 400 = 600.
    float p = contentH - (viewport->anchoredPosition.y - sel->anchoredPosition.y);
    // An unchanged selection is left alone, so the view can be scrolled away from it without being
    // pulled back.
    if (p == previousSelectedPosition) return;
    previousSelectedPosition = p;
    float H = contentH - viewportH;
    // Content that fits has nowhere to scroll, and H is a divisor below.
    if (H <= 0) return;
    float o = H * view->verticalNormalizedPosition();
    float shift = 0;
    // Viewport 400, content 1000, position 0.5 and entry height 40 give H 600, o 300 and upper
    // 477. An entry at 600 shifts by 123, to 423 / 600 = 0.705.
    float upper = o - selH / 2 + viewportH / 2 - 3;
    if (p > upper) {
        shift = p - upper;
    } else {
        // With the same numbers and an overflow of 150, lower is 270; an entry at 200 shifts by
        // -70, to 230 / 600 = 0.383.
        float lower = bottomOverflow + o + selH / 2 - viewportH / 2;
        if (p >= lower) return;
        shift = p - lower;
    }
    view->SetNormalizedPosition({0, (o + shift) / H});
}

void ScrollToTop::OnEnable() {
    ScrollTop(GetComponent<engine::ScrollRect>());
}

void ScrollToTop::ScrollTop(engine::ScrollRect* view) {
    if (view) view->SetNormalizedPosition({0, 1});
}

}  // namespace game
