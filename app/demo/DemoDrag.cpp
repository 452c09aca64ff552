/*
 * Pulls a physics body toward the pointer by the point where it was grabbed, and enlarges it while
 * held.
 */
#include "app/demo/DemoDrag.h"

namespace app {

CLAIMDESK_COMPONENT(DemoDrag);

void DemoDrag::OnPointerDown(const engine::PointerEventData& e) {
    grab_ = transform().InverseTransformPoint(engine::Vec3(e.worldPosition)).xy();
    transform().localScale = {1.1f, 1.1f, 1};
}

void DemoDrag::OnDrag(const engine::PointerEventData& e) {
    auto* body = GetComponent<engine::Rigidbody2D>();
    if (!body) return;
    engine::Vec2 held = transform().TransformPoint(engine::Vec3(grab_)).xy();
    // Speed grows with distance: 2 units away at strength 12 gives 24, easing off as the held
    // point arrives.
    body->SetVelocity((e.worldPosition - held) * strength);
}

void DemoDrag::OnPointerUp(const engine::PointerEventData&) {
    transform().localScale = {1, 1, 1};
}

}  // namespace app
