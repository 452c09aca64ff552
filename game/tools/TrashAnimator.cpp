/*
 * Sets the bin's lid state while items or trashable papers touch this trigger, and keeps the bin's
 * SelectedItem on the item that may be thrown. Trash reads that reference to accept or refuse a
 * drop. An item's exit clears it only after kForgetSeconds, and a new item contact cancels the
 * pending clear.
 */
#include "game/tools/TrashAnimator.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "game/deskday/GeneralMovement.h"
#include "game/deskday/Item.h"
#include "game/tools/Trash.h"

namespace game {

CLAIMDESK_COMPONENT(TrashAnimator);

void TrashAnimator::Describe(engine::Fields<TrashAnimator>& f) {
    f.Field("Trash", &TrashAnimator::Trash)
        .Method("SelectedItemSetNull", &TrashAnimator::SelectedItemSetNull);
}

void TrashAnimator::Start() {
    if (engine::GameObject* bin = Trash.get()) animator = bin->GetComponent<engine::Animator>();
}

void TrashAnimator::SetState(int state) {
    if (engine::Animator* a = animator.get()) a->SetInteger("State", state);
}

namespace {
bool Trashable(const engine::GameObject& go) {
    const auto* g = go.GetComponent<GeneralMovement>();
    return g && g->Trashable;
}
}  // namespace

void TrashAnimator::OnTriggerEnter2D(engine::Collider2D* other) {
    OnTriggerStay2D(other);
}

void TrashAnimator::OnTriggerStay2D(engine::Collider2D* other) {
    if (!other || dynamic_cast<engine::CircleCollider2D*>(other)) return;
    engine::GameObject& go = other->gameObject();
    if (Item* item = go.GetComponent<Item>()) {
        SetState(1);
        // Without this, a clear still pending from an earlier exit would wipe the selection made
        // below.
        CancelInvoke(&TrashAnimator::SelectedItemSetNull);
        if (engine::GameObject* bin = Trash.get())
            if (auto* t = bin->GetComponent<game::Trash>()) {
                // Something left lying by the bin must not hold its attention: the item in hand (or
                // just let go) wins, else every later drop would be refused and pile up on the lid.
                const Item* cur = t->SelectedItem.get();
                const bool curInHand = cur && (cur->mouseDrag || cur->Handed) && !cur->willDelete;
                // If the current item is held and another merely lies there, the current one
                // stays. If the current one lies idle or is being deleted, the touching item
                // replaces it.
                if (!curInHand || item->mouseDrag || item->Handed) t->SelectedItem = item;
            }
    } else if (Trashable(go)) {
        SetState(1);
    }
}

void TrashAnimator::OnTriggerExit2D(engine::Collider2D* other) {
    if (!other || dynamic_cast<engine::CircleCollider2D*>(other)) return;
    engine::GameObject& go = other->gameObject();
    if (go.GetComponent<Item>()) {
        SetState(0);
        // The delay keeps the selection alive for a drop made just as the item slips off the
        // trigger.
        Invoke(&TrashAnimator::SelectedItemSetNull, kForgetSeconds);
    } else if (Trashable(go)) {
        SetState(0);
    }
}

void TrashAnimator::SelectedItemSetNull() {
    if (engine::GameObject* bin = Trash.get())
        if (auto* t = bin->GetComponent<game::Trash>()) t->SelectedItem = nullptr;
}

}  // namespace game
