/*
 * Null-tolerant helpers that switch, destroy, place and walk interface objects. They hold no
 * state, so call order does not matter.
 */
#include "game/presentation/View.h"

#include "engine/UI.h"

namespace game {

void View::Hide(engine::GameObject* o) {
    if (o && o->activeSelf()) o->SetActive(false);
}

void View::Show(engine::GameObject* o) {
    if (o && !o->activeSelf()) o->SetActive(true);
}

void View::Destroy(engine::Behaviour* c) {
    if (c) engine::GameObject::Destroy(&c->gameObject());
}

engine::Vec2 View::AnchoredAt(const engine::RectTransform& rt, engine::Vec2 screen) {
    engine::Canvas* canvas = rt.canvas();
    // Without a canvas there is nothing to convert against, so the present position is returned
    // and assigning it moves nothing.
    if (!canvas) return rt.anchoredPosition;
    const engine::Rect parent = rt.ParentRectInCanvas();
    // With a parent at x 100, 400 wide, and anchorMin.x 0.5, the anchor is at 300; a point at
    // canvas x 350 then gives 50.
    const engine::Vec2 anchor{parent.x + parent.w * rt.anchorMin.x, parent.y + parent.h * rt.anchorMin.y};
    const engine::Vec2 at = canvas->FromScreen(screen);
    return {at.x - anchor.x, at.y - anchor.y};
}

void View::ForEachChild(engine::GameObject* o, const std::function<void(int, engine::GameObject&)>& action) {
    if (!o) return;
    int i = 0;
    // Inactive children are passed and counted too, unlike the default of ForEachChildComponent.
    for (engine::GameObject* child : o->transform().children()) action(i++, *child);
}

}  // namespace game
