/*
 * Sends released objects of the switched-on kinds back to where they were picked up. Contacts keep
 * touching_ up to date, and both a new contact and each physics step run Check. Check acts only
 * while the object's Handed is set, asks Refuses about its kind and then starts the flight back
 * through DeskMovement.
 */
#include "game/deskday/Barrier.h"

#include <algorithm>

#include "engine/Registry.h"
#include "game/deskday/DeskMovement.h"
#include "game/deskday/GeneralMovement.h"
#include "game/deskday/Item.h"

namespace game {

CLAIMDESK_COMPONENT(Barrier);

void Barrier::Describe(engine::Fields<Barrier>& f) {
    f.Field("Item", &Barrier::Item)
        .Field("Tool", &Barrier::Tool)
        .Field("Note", &Barrier::Note)
        .Field("GeneralMovement", &Barrier::GeneralMovement)
        .Field("ShopItem", &Barrier::ShopItem);
}

void Barrier::Awake() {
    touching_.reserve(8);
}

bool Barrier::Refuses(const engine::GameObject& go) const {
    if (Item && go.GetComponent<game::Item>()) return true;
    if (auto* g = go.GetComponent<game::GeneralMovement>()) {
        // A mover marked as a note answers to the Note switch alone here: with GeneralMovement on
        // and Note off it is not refused.
        if (Note && g->IsNote) return true;
        if (GeneralMovement && !g->IsNote) return true;
    }
    // Tools and shop items join through their own movers once they exist; they answer by type name.
    for (const auto& c : go.components()) {
        const std::string& t = c->TypeName();
        if ((Tool && t == "Tool") || (ShopItem && t == "ShopItem")) return true;
    }
    return false;
}

void Barrier::Check(DeskMovement& m) {
    if (!m.Handed || m.willDelete || m.turnLastPos || !isActiveAndEnabled()) return;
    if (Refuses(m.gameObject())) m.StartTurnLastPos();
}

void Barrier::OnCollisionEnter2D(const engine::Collision2D& c) {
    auto* m = c.gameObject ? c.gameObject->GetComponent<DeskMovement>() : nullptr;
    if (!m) return;
    // Listed once even if several contacts begin for the same object, so the physics step checks
    // it once.
    if (std::none_of(touching_.begin(), touching_.end(),
                     [m](const engine::Ref<DeskMovement>& r) { return r.get() == m; }))
        touching_.push_back(m);
    Check(*m);
}

void Barrier::OnCollisionExit2D(const engine::Collision2D& c) {
    auto* m = c.gameObject ? c.gameObject->GetComponent<DeskMovement>() : nullptr;
    // Entries whose object has since been destroyed are dropped in the same pass.
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [m](const engine::Ref<DeskMovement>& r) { return !r || r.get() == m; }),
                    touching_.end());
}

void Barrier::FixedUpdate() {
    for (size_t i = 0; i < touching_.size(); ++i)
        if (DeskMovement* m = touching_[i].get(); m && m->Handed) Check(*m);
}

}  // namespace game
