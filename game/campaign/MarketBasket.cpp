/*
 * Turns things dropped on the shop's basket into trades: a ShopItem is sold, an unbought shop Tool
 * is bought. The trigger sorts out what came in, then Sell or Buy moves the money in ShopManager,
 * prints the amount and starts the object's removal. Buy also records the tool in ShopManager's
 * purchase lists, while Refuse puts a tool back on its shelf with a message.
 */
#include "game/campaign/MarketBasket.h"

#include <algorithm>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Physics.h"
#include "engine/Pointer.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "game/campaign/ShopItem.h"
#include "game/campaign/ShopManager.h"
#include "game/content/TextIds.h"
#include "game/deskday/PrintManager.h"
#include "game/persistence/NumberFormat.h"
#include "game/tools/Tool.h"

namespace game {

CLAIMDESK_COMPONENT(MarketBasket);

void MarketBasket::Describe(engine::Fields<MarketBasket>& f) {
    f.Field("ErrorSound", &MarketBasket::ErrorSound).Field("BuySound", &MarketBasket::BuySound);
}

void MarketBasket::OnTriggerEnter2D(engine::Collider2D* other) {
    // Sell, Buy and the helpers they call use ShopManager::Instance unchecked and rely on this
    // test.
    if (!other || !ShopManager::Instance) return;
    engine::GameObject& go = other->gameObject();
    // An item flying back to where it was picked up only passes by; the player did not drop it here.
    if (auto* item = go.GetComponent<ShopItem>()) {
        // An item already being deleted is skipped, so touching the basket again can't pay for it
        // twice.
        if (!item->willDelete && !item->turnLastPos) Sell(*item);
        return;
    }
    // Buy sets Buyed at once while the removal runs on, so a second contact with the same tool
    // doesn't charge again.
    if (auto* tool = go.GetComponent<Tool>(); tool && tool->InShop && !tool->Buyed && !tool->willDelete)
        Buy(*tool);
}

void MarketBasket::Sell(ShopItem& item) {
    ShopManager& shop = *ShopManager::Instance;
    const float gain = item.ItemValue / kSaleShare;
    shop.Money += gain;
    const engine::Vec3 at = transform().position();
    if (PrintManager::Instance)
        PrintManager::Instance->Print("+$" + FormatN0(gain), 1, {at.x, at.y, -7}, PrintManager::kGain, 2, 20,
                                      true);
    item.StartDelete(at);
}

void MarketBasket::Buy(Tool& tool) {
    ShopManager& shop = *ShopManager::Instance;
    // The visit limit is tested before the price, so a player who has already bought something
    // gets that message even when short of money.
    if (shop.Buyed) return Refuse(tool, TextId::OneToolPerVisit);
    if (shop.Money < tool.ToolValue) return Refuse(tool, TextId::NotEnoughMoney);
    // Two flags with different reach: the shop's ends buying for this visit, the tool's marks this
    // one exhibit as sold.
    shop.Buyed = true;
    tool.Buyed = true;
    shop.Money -= tool.ToolValue;
    const engine::Vec3 at = transform().position();
    if (PrintManager::Instance) {
        engine::GameObject* text =
            PrintManager::Instance->Print("-$" + FormatN0(tool.ToolValue), 1, {at.x, at.y, -7},
                                          PrintManager::kLoss, 2, 20, BuySound == nullptr);
        // The sound plays on the printed text's own AudioSource, so it needs the text, that source
        // and a BuySound.
        if (auto* s = text ? text->GetComponent<engine::AudioSource>() : nullptr; s && BuySound)
            s->PlayOneShot(BuySound);
    }
    // These five lists run in parallel, one entry per bought tool at the same index. A purchase
    // must add to all of them or later entries no longer match.
    shop.PurchasedTools.push_back(tool.ToolId);
    shop.PurchasedToolDays.push_back(shop.Day);
    // The starting x tells which kind of shop the tool came from: -2000 for mode 1, -3000 for mode
    // 2 and -1000 for the rest.
    shop.ToolPositionsX.push_back(shop.Mode() == 1 ? -2000.0f : shop.Mode() == 2 ? -3000.0f : -1000.0f);
    shop.ToolPositionsY.push_back(0);
    shop.ToolRotationsZ.push_back(0);
    // Has to follow the pushes above, since it overwrites the x that was added last.
    DeskControl(tool);
    ClearShelfLabels(tool);
    if (shop.HandingTool.get() == &tool.gameObject()) shop.HandingTool = nullptr;
    tool.StartRoutine(ShopDelete(tool, at));
}

// An emptied shelf slot shows no price or name, as a slot without an exhibit never does.
void MarketBasket::ClearShelfLabels(const Tool& tool) {
    engine::Transform* slot = tool.transform().parent();
    engine::Transform* shelves = slot ? slot->parent() : nullptr;
    if (!shelves) return;
    const auto& groups = ShopManager::Instance->ShelveObjects;
    // Labels are hidden only if the tool's grandparent is one of the shop's shelf groups; under
    // another parent the first two children could be something else.
    if (std::none_of(groups.begin(), groups.end(),
                     [&](const auto& g) { return g.get() == &shelves->gameObject(); }))
        return;
    // The labels are expected among the slot's first two children. The tool is a child of the same
    // slot, so it is left out by comparison.
    for (int i = 0; i < 2; ++i)
        if (engine::GameObject* label = slot->GetChild(i); label && label != &tool.gameObject())
            label->SetActive(false);
}

// A desk extension raises TableMode, and its x becomes a marker instead of a place: bought in the
// mall it changes from -1000 to -10000. For other tools nothing changes.
void MarketBasket::DeskControl(const Tool& tool) {
    ShopManager& shop = *ShopManager::Instance;
    float marker = 0;
    if (tool.ToolId == ToolId::DeskExtensionMall)
        marker = -10000;
    else if (tool.ToolId == ToolId::DeskExtensionSecurity)
        marker = -100000;
    else if (tool.ToolId == ToolId::DeskExtensionBlackMarket)
        marker = -1000000;
    else
        return;
    shop.TableMode += 1;
    if (!shop.ToolPositionsX.empty()) shop.ToolPositionsX.back() = marker;
}

void MarketBasket::Refuse(Tool& tool, int textId) {
    ShopManager& shop = *ShopManager::Instance;
    // The exhibit leaves the player's hand: still carried, it would be pulled straight back into the
    // basket and refused again every frame.
    if (tool.mouseDrag) {
        // The release is played through the tool's own handler, so its drag ends as if the player
        // had let go, and then the pointer state is reset.
        engine::PointerEventData up;
        tool.OnPointerUp(up);
        engine::Pointer::Reset();
    }
    // ShopManager must not go on treating the returned tool as held or selected.
    if (shop.HandingTool.get() == &tool.gameObject()) shop.HandingTool = nullptr;
    if (shop.SelectedTool.get() == &tool.gameObject()) shop.SelectedTool = nullptr;
    // Local coordinates, so the exhibit lands back on its parent, upright. The body's speed is
    // cleared below, or it would drift off again.
    tool.transform().localPosition = {0, 0, -5};
    tool.transform().localAngle = 0;
    if (auto* b = tool.body()) b->SetVelocity({0, 0});
    const engine::Camera* cam = engine::Camera::main();
    // The message is centred on the camera's x rather than on the basket; without a main camera it
    // falls back to 0.
    const float x = cam ? cam->transform().position().x : 0;
    if (PrintManager::Instance)
        PrintManager::Instance->PrintConfig(textId, 1, {x, 0, -7}, PrintManager::kLoss, 2, 20, ErrorSound);
}

}  // namespace game
