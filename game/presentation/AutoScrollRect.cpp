/*
 * Each frame this finds the event system's selected object and, if it is a direct child of the
 * scrolled content, moves the view just far enough to show it. Update passes the three wired
 * references on, and the last handled position is kept so that an unmoved selection leaves the
 * scroll alone.
 */
#include "game/presentation/AutoScrollRect.h"

#include "engine/Registry.h"
#include "engine/UIWidgets.h"

namespace game {

CLAIMDESK_COMPONENT(AutoScrollRect);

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
    if (!parent || &parent->gameObject() != &content->gameObject()) return;
    auto* sel = selected->GetComponent<engine::RectTransform>();
    if (!sel) return;
    m_SelectedRectTransform = sel;
    float contentH = content->rect().h, viewportH = viewport->rect().h, selH = sel->rect().h;
    float p = contentH - (viewport->anchoredPosition.y - sel->anchoredPosition.y);
    // Without this check the view would be pulled back each frame and could not be scrolled away
    // from a resting selection.
    if (p == previousSelectedPosition) return;
    previousSelectedPosition = p;
    float H = contentH - viewportH;
    // Content that fits its viewport has nothing to scroll, and H is the divisor below.
    if (H <= 0) return;
    float o = H * view->verticalNormalizedPosition();
    float shift = 0;
    float upper = o - selH / 2 + viewportH / 2 - 3;
    if (p > upper) {
        shift = p - upper;
    } else {
        // With content 600, viewport 200, entry 20 and the view at 1, o is 400 and the band runs
        // from 460 to 487. An entry at 300 gives a shift of -160, so the view goes to 240 / 400 =
        // 0.6.
        float lower = bottomOverflow + o + selH / 2 - viewportH / 2;
        if (p >= lower) return;
        shift = p - lower;
    }
    view->SetNormalizedPosition({0, (o + shift) / H});
}

}  // namespace game
