/*
 * Lets a collected item be pointed at, carried and removed in the shop. Pointer events keep
 * ShopManager's SelectedItem up to date, from which the manager draws its tooltip, while dragging
 * comes from DeskMovement. StartDelete runs ShopDelete, which marks the object with willDelete
 * first, so that saving and further deletions pass it over while the effect plays.
 */
#include "game/campaign/ShopItem.h"

#include <cmath>

#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "game/campaign/ShopManager.h"
#include "game/content/Configurator.h"
#include "game/content/ContentRecords.h"

namespace game {

CLAIMDESK_COMPONENT(ShopItem);

namespace {
// The text applier writes the item record's value and name into the shop item.
const bool kWriter = [] {
    // Installed during static initialisation, through kWriter. Objects without a ShopItem are left
    // alone.
    Writers().ShopItem = [](engine::GameObject& go, const ItemConfig& r, const std::string& name) {
        if (auto* s = go.GetComponent<ShopItem>()) {
            s->ItemValue = static_cast<float>(r.Value);
            s->ItemName = name;
        }
    };
    return true;
}();

bool OnBagLayer(const engine::GameObject& go) {
    const int bag = engine::Layers::NameToLayer("CollectionBag");
    // An undefined layer gives a negative number, which must not match any object.
    return bag >= 0 && go.layer == bag;
}
}  // namespace

void ShopItem::Describe(engine::Fields<ShopItem>& f) {
    f.Base<DeskMovement>()
        .Field("ItemId", &ShopItem::ItemId)
        .Field("ItemName", &ShopItem::ItemName)
        .Field("ItemValue", &ShopItem::ItemValue);
}

const char* ShopItem::DragLayer() const {
    return OnBagLayer(gameObject()) ? nullptr : "SelectedItem";
}
const char* ShopItem::RestLayer() const {
    return OnBagLayer(gameObject()) ? nullptr : "Default";
}

void ShopItem::OnDestroy() {
    // Cleared only if it still points here: another item may have been entered before this one was
    // left or destroyed.
    if (ShopManager* s = ShopManager::Instance; s && s->SelectedItem.get() == this) s->SelectedItem = nullptr;
}

void ShopItem::OnPointerEnter(const engine::PointerEventData&) {
    if (ShopManager* s = ShopManager::Instance) s->SelectedItem = this;
}

void ShopItem::OnPointerExit(const engine::PointerEventData&) {
    if (ShopManager* s = ShopManager::Instance; s && s->SelectedItem.get() == this) s->SelectedItem = nullptr;
}

void ShopItem::StartDelete(engine::Vec3 target) {
    if (willDelete || !gameObject().activeInHierarchy()) return;
    StartRoutine(ShopDelete(*this, target));
}

engine::Routine ShopDelete(DeskMovement& m, engine::Vec3 target) {
    engine::GameObject& go = m.gameObject();
    // A time limit in case the routine does not reach its own Destroy at the end.
    engine::GameObject::Destroy(&go, 0.8f);
    m.willDelete = true;
    m.mouseDrag = false;
    m.turnLastPos = false;
    if (m.col) m.col->SetEnabled(false);
    // Nothing may fall or drift while it shrinks into the basket.
    if (auto* b = m.body()) {
        b->gravityScale = 0;
        b->SetVelocity({0, 0});
    }
    const engine::Vec3 s0 = go.transform().localScale;
    auto* r = go.GetComponent<engine::SpriteRenderer>();
    auto step = [&](float grow) {
        engine::Vec3 p = go.transform().position();
        const float dx = target.x - p.x, dy = target.y - p.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Steps are 1.5 units long; snapping within that distance prevents overshooting and a
        // division by zero at the target.
        if (d <= 1.5f)
            go.transform().SetPosition({target.x, target.y, p.z});
        else
            go.transform().SetPosition({p.x + dx / d * 1.5f, p.y + dy / d * 1.5f, p.z});
        engine::Vec3& s = go.transform().localScale;
        s = {s.x + grow * s0.x, s.y + grow * s0.y, s.z};
    };
    // Ten steps of 5% of the starting scale swell the object to 1.5 times its size.
    for (int i = 0; i < 10; ++i) {
        step(0.05f);
        co_await engine::Seconds(0.01f);
    }
    // Fourteen steps back bring it from 1.5 to 0.8 times the starting size, each taking 0.03 off
    // every colour channel, 0.42 in all.
    for (int i = 0; i < 14; ++i) {
        step(-0.05f);
        if (r) r->color = {r->color.r - 0.03f, r->color.g - 0.03f, r->color.b - 0.03f, r->color.a};
        co_await engine::Seconds(0.01f);
    }
    engine::GameObject::Destroy(&go);
}

}  // namespace game
