#include "game/campaign/AuctionGrid.h"

#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/campaign/ShopItem.h"
#include "game/persistence/NumberFormat.h"
#include "game/presentation/TextOut.h"

namespace game {

CLAIMDESK_COMPONENT(AuctionGrid);

void AuctionGrid::Describe(engine::Fields<AuctionGrid>& f) {
    using A = AuctionGrid;
    f.Field("Item", &A::Item)
        .Field("Cost", &A::Cost)
        .Field("SpriteRenderer", &A::SpriteRenderer)
        .Field("Amount", &A::Amount)
        .Field("Buttons", &A::Buttons)
        .Method("SetCost", &A::SetCost);
}

void AuctionGrid::Start() {
    if (!Item) ShowButtons(false);
}

void AuctionGrid::ShowButtons(bool on) {
    for (auto& b : Buttons)
        if (b) b->SetActive(on);
}

void AuctionGrid::SetCost(float a) {
    if (a == 0)
        Amount = 0;
    else
        Amount += a;
    SetText(Cost.get(), "$" + FormatN0(Amount));
}

void AuctionGrid::SetSprite(engine::Sprite* picture) {
    if (SpriteRenderer) SpriteRenderer->sprite = picture;
}

namespace {
std::string TextOf(engine::GameObject* o) {
    if (!o) return "";
    if (auto* t = o->GetComponent<engine::TextRenderer>()) return t->text;
    if (auto* t = o->GetComponent<engine::Text>()) return t->text;
    return "";
}
}  // namespace

void AuctionGrid::Take(ShopItem& item) {
    engine::GameObject* stamp = gameObject().FindChild("Sold Stamp");
    before_ = {SpriteRenderer ? SpriteRenderer->color : engine::Color{1, 1, 1, 1}, TextOf(Cost.get()),
               stamp && stamp->activeSelf()};
    if (Amount < 1) SetCost(0);
    Item = &item;
    const engine::Vec3 at = transform().position();
    const engine::Vec3 p = item.transform().position();
    item.transform().SetPosition({at.x, at.y, p.z});
    if (SpriteRenderer) SpriteRenderer->color = {0, 0, 0, 0};
    // Last visit's sale is over once a new listing lies here.
    if (stamp) stamp->SetActive(false);
    ShowButtons(true);
}

void AuctionGrid::OnTriggerEnter2D(engine::Collider2D* other) {
    // Items carry round helper shapes; only their main shape counts.
    if (!other || dynamic_cast<engine::CircleCollider2D*>(other)) return;
    auto* item = other->gameObject().GetComponent<ShopItem>();
    if (!item || item->willDelete) return;
    if (!Item) return Take(*item);
    // The slot is taken: the newcomer goes back to where it was picked up.
    if (Item.get() != item) item->StartTurnLastPos();
}

void AuctionGrid::OnTriggerExit2D(engine::Collider2D* other) {
    if (!other || dynamic_cast<engine::CircleCollider2D*>(other) || !Item) return;
    if (other->gameObject().GetComponent<ShopItem>() != Item.get()) return;
    Item = nullptr;
    SetCost(0);
    // The slot shows again what it showed before the item came: a sale stays announced all visit.
    SetText(Cost.get(), before_.cost);
    if (SpriteRenderer) SpriteRenderer->color = before_.color;
    if (engine::GameObject* stamp = gameObject().FindChild("Sold Stamp")) stamp->SetActive(before_.stamp);
    ShowButtons(false);
}

// An item let go on the slot settles in its middle, so the listing looks laid out, not dropped.
void AuctionGrid::LateUpdate() {
    ShopItem* item = Item.get();
    if (!item || item->mouseDrag || item->willDelete || item->turnLastPos) return;
    const engine::Vec3 at = transform().position();
    const engine::Vec3 p = item->transform().position();
    if (p.x != at.x || p.y != at.y) item->transform().SetPosition({at.x, at.y, p.z});
}

}  // namespace game
