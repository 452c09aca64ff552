#include "game/deskday/Barrier.h"

#include <algorithm>

#include "engine/Registry.h"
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

void Barrier::Awake() { touching_.reserve(8); }

bool Barrier::Refuses(const engine::GameObject& go) const {
    if (Item && go.GetComponent<game::Item>()) return true;
    if (auto* g = go.GetComponent<game::GeneralMovement>()) {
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

void Barrier::Check(engine::GameObject& go) {
    if (!isActiveAndEnabled()) return;
    for (const auto& c : go.components()) {
        auto* m = dynamic_cast<DeskMovement*>(c.get());
        if (!m || !m->Handed || m->willDelete || m->turnLastPos) continue;
        if (!Refuses(go)) return;
        m->StartTurnLastPos();
        return;
    }
}

void Barrier::OnCollisionEnter2D(const engine::Collision2D& c) {
    if (!c.gameObject) return;
    if (std::none_of(touching_.begin(), touching_.end(),
                     [&](const engine::Ref<engine::GameObject>& r) { return r.get() == c.gameObject; }))
        touching_.push_back(c.gameObject);
    Check(*c.gameObject);
}

void Barrier::OnCollisionExit2D(const engine::Collision2D& c) {
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [&](const engine::Ref<engine::GameObject>& r) { return !r || r.get() == c.gameObject; }),
                    touching_.end());
}

void Barrier::FixedUpdate() {
    for (size_t i = 0; i < touching_.size(); ++i)
        if (engine::GameObject* go = touching_[i].get()) Check(*go);
}

}  // namespace game
