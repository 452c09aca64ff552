/*
 * Keeps the list of items lying in an area that may be made of several trigger shapes. Each
 * trigger event resolves the collider to an Item, finds the main area through Target and changes
 * that area's List, so readers need only look at the main one.
 */
#include "game/deskday/CollectionBarrier.h"

#include <algorithm>

#include "engine/Physics.h"
#include "engine/Registry.h"
#include "game/deskday/Item.h"

namespace game {

CLAIMDESK_COMPONENT(CollectionBarrier);

void CollectionBarrier::Describe(engine::Fields<CollectionBarrier>& f) {
    f.Field("Main", &CollectionBarrier::Main);
}

namespace {
// The collider may sit on a different object from the Item, which is then looked up on the body
// the collider belongs to.
Item* ItemOf(engine::Collider2D* c) {
    if (!c) return nullptr;
    if (auto* it = c->GetComponent<Item>()) return it;
    if (auto* b = c->attachedRigidbody()) return b->GetComponent<Item>();
    return nullptr;
}
}  // namespace

CollectionBarrier* CollectionBarrier::Target() {
    if (Main) return this;
    engine::Transform* p = transform().parent();
    if (!p) return nullptr;
    // A secondary area looks only on its direct parent; without a main area there, its events are
    // dropped.
    for (auto* c : p->gameObject().GetComponents<CollectionBarrier>())
        if (c->Main) return c;
    return nullptr;
}

bool CollectionBarrier::Contains(const Item* item) const {
    return std::any_of(List.begin(), List.end(),
                       [item](const engine::Ref<Item>& r) { return r.get() == item; });
}

void CollectionBarrier::Add(Item* item) {
    if (item && !Contains(item)) List.push_back(item);
}

void CollectionBarrier::Remove(Item* item) {
    List.erase(std::remove_if(List.begin(), List.end(),
                              [item](const engine::Ref<Item>& r) { return !r || r.get() == item; }),
               List.end());
}

void CollectionBarrier::OnTriggerEnter2D(engine::Collider2D* other) {
    OnTriggerStay2D(other);
}

// Add ignores duplicates, so repeating it is harmless, and it restores an item that left one shape
// while still inside another.
void CollectionBarrier::OnTriggerStay2D(engine::Collider2D* other) {
    if (Item* it = ItemOf(other))
        if (CollectionBarrier* t = Target()) t->Add(it);
}

void CollectionBarrier::OnTriggerExit2D(engine::Collider2D* other) {
    if (Item* it = ItemOf(other))
        if (CollectionBarrier* t = Target()) t->Remove(it);
}

}  // namespace game
