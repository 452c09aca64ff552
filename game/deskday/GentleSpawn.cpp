/*
 * Holds a newly laid object as a trigger until no solid moving body lies under it. Awake picks the
 * shape, the enter and exit callbacks keep the list of shapes below, and FixedUpdate prunes that
 * list and calls Settle once it is empty. A press with button 0 settles it early.
 */
#include "game/deskday/GentleSpawn.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(GentleSpawn);

void GentleSpawn::Describe(engine::Fields<GentleSpawn>&) {}

void GentleSpawn::Awake() {
    // The first shape that is not a circle is the one held back. If there is none, or it is a
    // trigger already, settling_ stays false and the other methods leave the object alone.
    for (auto* c : gameObject().GetComponents<engine::Collider2D>())
        if (!dynamic_cast<engine::CircleCollider2D*>(c)) {
            col_ = c;
            break;
        }
    engine::Collider2D* c = col_.get();
    if (!c || c->isTrigger()) return;
    c->SetTrigger(true);
    settling_ = true;
}

namespace {
bool Pushes(const engine::Collider2D* c) {
    const engine::Rigidbody2D* b = c ? c->attachedRigidbody() : nullptr;
    return c && !c->isTrigger() && b && b->bodyType == engine::RigidbodyType2D::Dynamic;
}
}  // namespace

void GentleSpawn::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!settling_ || !Pushes(other)) return;
    if (std::none_of(under_.begin(), under_.end(), [other](const auto& r) { return r.get() == other; }))
        under_.push_back(other);
}

void GentleSpawn::OnTriggerExit2D(engine::Collider2D* other) {
    under_.erase(std::remove_if(under_.begin(), under_.end(),
                                [other](const auto& r) { return !r || r.get() == other; }),
                 under_.end());
}

void GentleSpawn::FixedUpdate() {
    if (!settling_) return;
    // Shapes that left play (switched off, made triggers, destroyed) no longer hold it up.
    under_.erase(
        std::remove_if(under_.begin(), under_.end(),
                       [](const auto& r) { return !r || !r->isActiveAndEnabled() || !Pushes(r.get()); }),
        under_.end());
    // The first step only raises steps_ to 1, so the second is the earliest that can settle.
    if (++steps_ > 1 && under_.empty()) Settle();
}

// Taken in hand, it is an ordinary desk object again (a bundle's own press makes it a trigger after).
void GentleSpawn::OnPointerDown(const engine::PointerEventData& e) {
    if (e.button == 0) Settle();
}

void GentleSpawn::Settle() {
    if (!settling_) return;
    // The flag falls before the shape turns solid, so an enter callback arriving from then on is
    // ignored.
    settling_ = false;
    under_.clear();
    if (engine::Collider2D* c = col_.get()) c->SetTrigger(false);
}

}  // namespace game
