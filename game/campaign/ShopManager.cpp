/*
 * Runs one visit to a shop, from reading the saved record to writing it back and returning to
 * scene 3. The stored shop mode picks the room and its tool catalogue; only mode 2 also lays out
 * collected items and settles auctions. Start loads first and sets up second, because the shelves
 * depend on the mode, the day and the tools already bought. During the visit Money and the
 * purchase lists live in this object's members, and SaveGame copies them back into loadedData
 * before handing it to SaveManager.
 */
#include "game/campaign/ShopManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/campaign/AuctionGrid.h"
#include "game/campaign/ShopItem.h"
#include "game/content/Configurator.h"
#include "game/deskday/DeskSave.h"
#include "game/deskday/Item.h"
#include "game/persistence/NumberFormat.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/SaveManager.h"
#include "game/presentation/Curtain.h"
#include "game/presentation/ReactToPointer.h"
#include "game/presentation/TextOut.h"
#include "game/tools/Tool.h"

namespace game {

ShopManager* ShopManager::Instance = nullptr;
CLAIMDESK_COMPONENT(ShopManager);

using engine::PlayerPrefs;

void ShopManager::Describe(engine::Fields<ShopManager>& f) {
    using S = ShopManager;
    f.Field("AddDay", &S::AddDay)
        .Field("ShopUi", &S::ShopUi)
        .Field("InfoPanel", &S::InfoPanel)
        .Field("CollectionBag", &S::CollectionBag)
        .Field("MarketerNote", &S::MarketerNote)
        .Field("InfoBtn", &S::InfoBtn)
        .Field("NotSelledBubble", &S::NotSelledBubble)
        .Field("MoneyText", &S::MoneyText)
        .Field("Shops", &S::Shops)
        .Field("ShelveObjects", &S::ShelveObjects)
        .Field("AuctionGrids", &S::AuctionGrids)
        .Field("ItemCategorizer", &S::ItemCategorizer)
        .Field("AvmCategorizer", &S::AvmCategorizer)
        .Field("SecurityCategorizer", &S::SecurityCategorizer)
        .Field("BlackMarketCategorizer", &S::BlackMarketCategorizer)
        .Field("MoneyPositions", &S::MoneyPositions)
        .Method("ExitBtn", &S::ExitBtn)
        .Method("ChangeBtn", &S::ChangeBtn)
        .Method("OpenInfoPanel", &S::OpenInfoPanel)
        .Method("CloseInfoPanel", &S::CloseInfoPanel);
}

void ShopManager::Awake() {
    Instance = this;
}

void ShopManager::OnDestroy() {
    // A newer manager may already have taken the pointer, so only this one's own entry is cleared.
    if (Instance == this) Instance = nullptr;
}

void ShopManager::Start() {
    engine::Time::timeScale = 1;
    // Hidden until Setup has read the mode; Setup switches on the one shop that is visited.
    if (!Shops.empty() && Shops[0]) Shops[0]->SetActive(false);
    if (Curtain::Instance) Curtain::Instance->Open();
    tooltipDisplay = engine::GameObject::Find("Tooltip Display");
    if (ShopUi) ShopUi->SetActive(true);
    // LoadGame has to precede Setup, which needs mode_, Day and the purchase lists.
    LoadGame();
    Setup();
    InvokeRepeating(&ShopManager::UpdateUi, 0, 0.2f);
}

void ShopManager::Update() {
    ShowItemName();
}

// ---- loading ----

void ShopManager::LoadGame() {
    // Without a SaveManager or a record, loadedData keeps its default values and the visit runs on
    // those.
    if (SaveManager::Instance)
        if (auto record = SaveManager::Instance->LoadGame()) loadedData = *record;
    GameData& g = loadedData;
    TableMode = g.TableMode;
    Money = g.Money;
    Day = g.Day;
    mode_ = PlayerPrefs::GetInt(EngineKeys::ShopMode.name, EngineKeys::ShopMode.fallback);
    // Any unknown mode becomes 0, so mode_ is a valid choice of shop from here on.
    if (mode_ != 1 && mode_ != 2) mode_ = 0;

    // The five lists run in parallel: entry k of each describes the same bought tool. If one is
    // shorter than the list of tools, the entries can no longer be matched, and all five are
    // emptied together.
    const size_t n = g.PurchasedTools.size();
    if (g.PurchasedToolDays.size() < n || g.ToolPositionsX.size() < n || g.ToolPositionsY.size() < n ||
        g.ToolRotationsZ.size() < n) {
        engine::Log::Warning("Shop: the record's tool lists do not match; its bought tools are cleared");
        g.PurchasedTools.clear();
        g.PurchasedToolDays.clear();
        g.ToolPositionsX.clear();
        g.ToolPositionsY.clear();
        g.ToolRotationsZ.clear();
    }
    // Longer companion lists are accepted but cut to the number of tools: three tools with five
    // days keep the first three days.
    const size_t m = g.PurchasedTools.size();
    PurchasedTools.assign(g.PurchasedTools.begin(), g.PurchasedTools.end());
    PurchasedToolDays.assign(g.PurchasedToolDays.begin(), g.PurchasedToolDays.begin() + m);
    ToolPositionsX.assign(g.ToolPositionsX.begin(), g.ToolPositionsX.begin() + m);
    ToolPositionsY.assign(g.ToolPositionsY.begin(), g.ToolPositionsY.begin() + m);
    ToolRotationsZ.assign(g.ToolRotationsZ.begin(), g.ToolRotationsZ.begin() + m);

    // The other shops leave the collected and auctioned items in loadedData untouched, and
    // SaveGame writes them back as they came.
    if (mode_ != 2) return;
    PlaceCollectedItems();
    SettleAuctions();
}

// Looks at the templates without creating objects and returns the first with this number, or null
// if there is none.
const engine::Prefab* ShopManager::ItemTemplate(int32_t itemId) const {
    for (const engine::Prefab* p : ItemCategorizer.Items) {
        const Item* it = p ? p->Peek<Item>() : nullptr;
        if (it && it->ItemId == itemId) return p;
    }
    return nullptr;
}

// Turns a freshly made desk item into a shop item in place. The number, name and value have to be
// copied before the Item component is destroyed.
ShopItem* ShopManager::MakeShopItem(engine::GameObject& go) {
    Item* item = go.GetComponent<Item>();
    auto* shopItem = go.AddComponent<ShopItem>();
    // The type changes before Configurate runs, so that the record is applied to the new ShopItem
    // and not as for a desk item.
    if (auto* c = go.GetComponent<Configurator>()) c->Type = ConfigType::ShopItem;
    if (item) {
        shopItem->ItemId = item->ItemId;
        shopItem->ItemName = item->ItemName;
        shopItem->ItemValue = item->ItemValue;
        // Off at once: the desk item must not set out a shadow or a look before it is gone.
        item->SetEnabled(false);
        engine::GameObject::Destroy(item);
    }
    // Comes after the copying above, since a new ShopItem's number is 0 until then.
    if (auto* c = go.GetComponent<Configurator>()) c->Configurate(shopItem->ItemId);
    return shopItem;
}

void ShopManager::PlaceCollectedItems() {
    const GameData& g = loadedData;
    // Only as many items as the shortest of the four lists can be placed, since each needs a
    // number, two coordinates and an angle.
    const size_t n = std::min({g.CollectedItemIds.size(), g.CollectedItemPositionsX.size(),
                               g.CollectedItemPositionsY.size(), g.CollectedItemRotationsZ.size()});
    if (n < g.CollectedItemIds.size())
        engine::Log::Warning("Shop: " + std::to_string(g.CollectedItemIds.size() - n) +
                             " collected items have no place and stay in the bag");
    engine::Transform* bag = CollectionBag ? &CollectionBag->transform() : nullptr;
    for (size_t i = 0; i < n; ++i) {
        const engine::Prefab* p = ItemTemplate(g.CollectedItemIds[i]);
        if (!p || !bag) {
            engine::Log::Warning("Shop: collected item " + std::to_string(g.CollectedItemIds[i]) +
                                 " cannot be laid out; the rest stay in the bag");
            // Items from this one on are remembered with their places, even those that do have a
            // template, and SaveGame appends them unchanged. Without this they would vanish from
            // the record, because it is rebuilt from the objects in the scene.
            for (size_t k = i; k < n; ++k)
                unplaced_.push_back({g.CollectedItemIds[k], g.CollectedItemPositionsX[k],
                                     g.CollectedItemPositionsY[k], g.CollectedItemRotationsZ[k]});
            break;
        }
        engine::GameObject* go = p->Instantiate(bag->position(), 0, bag);
        // The saved coordinates are relative to the bag, matching what SaveGame computes, so the
        // item lies where it was left even if the bag stands elsewhere.
        go->transform().localPosition = {g.CollectedItemPositionsX[i], g.CollectedItemPositionsY[i], -1};
        go->transform().localAngle = g.CollectedItemRotationsZ[i];
        MakeShopItem(*go);
    }
}

void ShopManager::SettleAuctions() {
    GameData& g = loadedData;
    const size_t n = std::min(
        {g.AuctionItemIds.size(), g.AuctionAmounts.size(), g.AuctionSalePrices.size(), AuctionGrids.size()});
    for (size_t i = 0; i < n; ++i) {
        const int32_t id = g.AuctionItemIds[i];
        AuctionGrid* grid = AuctionGrids[i] ? AuctionGrids[i]->GetComponent<AuctionGrid>() : nullptr;
        // A negative number marks an empty slot.
        if (id < 0 || !grid) continue;
        // P is the asking price and V the item's value. Both are copies, so they stay good after
        // clear() has zeroed the record's entries.
        const float P = g.AuctionSalePrices[i], V = g.AuctionAmounts[i];
        const engine::Prefab* p = ItemTemplate(id);
        const auto* look = p ? p->Peek<engine::SpriteRenderer>() : nullptr;
        // Pays the seller the asking price, counts the sale and empties the slot in the record, so
        // the same item is not paid for again.
        auto clear = [&] {
            Money += P;
            g.PurchasedItemCount += 1;
            g.AuctionItemIds[i] = -1;
            g.AuctionSalePrices[i] = 0;
            g.AuctionAmounts[i] = 0;
        };
        auto sold = [&] {
            if (look) grid->SetSprite(look->sprite);
            if (engine::GameObject* stamp = grid->gameObject().FindChild("Sold Stamp"))
                stamp->SetActive(true);
        };
        // A price up to the value sells for certain: at a value of 100, an asking price of 100
        // brings in 100. Taking these cases out first also keeps P - V above zero for the division
        // below.
        if (P <= V) {
            clear();
            grid->SetCost(P);
            sold();
            continue;
        }
        // An asking price above the value finds a buyer only by luck.
        float chance = 100 - P / (P - V) * 100;
        if (chance <= 0) chance = 1;
        if (chance >= static_cast<float>(engine::Random::Range(0, 101))) {
            clear();
            sold();
            continue;
        }
        if (!p) {
            // Nothing to lay out, but the listing stays in the record for a later visit.
            engine::Log::Warning("Shop: auctioned item " + std::to_string(id) + " has no template");
            // SaveGame puts the listing back into slot i if nothing else lies there by then.
            keptListings_.push_back({i, id, V, P});
            continue;
        }
        // Unsold, so the item returns to its slot with its old price. Handing it to the grid is
        // what makes SaveGame list it again.
        engine::GameObject* go = p->Instantiate(grid->transform().position(), 0, &grid->transform());
        go->transform().localPosition = {0, 0, -1};
        grid->Take(*MakeShopItem(*go));
        grid->SetCost(P);
        if (NotSelledBubble) NotSelledBubble->SetActive(true);
    }
}

// ---- set-up ----

void ShopManager::Setup() {
    // Shifts the day for this visit only: it affects which upgrades are on offer, and SaveGame
    // does not write Day back.
    Day += AddDay;
    if (mode_ < static_cast<int>(MoneyPositions.size()) && MoneyText)
        if (engine::Transform* board = MoneyText->transform().parent()) {
            const engine::Vec3 at = MoneyPositions[mode_];
            // An interface panel is placed on its canvas, a world board in the scene.
            if (auto* r = board->gameObject().GetComponent<engine::RectTransform>())
                r->anchoredPosition = {at.x, at.y};
            else
                board->localPosition = at;
        }
    if (mode_ < static_cast<int>(Shops.size()) && Shops[mode_]) Shops[mode_]->SetActive(true);
    if (mode_ == 1) {
        PlaceTools(1, SecurityCategorizer);
    } else if (mode_ == 2) {
        PlaceTools(2, BlackMarketCategorizer);
        // Either the stored unlock or difficulty 3 opens the inner part. Visitors with access get
        // the information button, the others the marketer's note.
        const bool inner =
            PlayerPrefs::GetInt(EngineKeys::BlackMarketUnlock2.name, 0) != 0 ||
            PlayerPrefs::GetInt(EngineKeys::Difficulty.name, EngineKeys::Difficulty.fallback) == 3;
        if (inner && InfoBtn) InfoBtn->SetActive(true);
        if (!inner && MarketerNote) MarketerNote->SetActive(true);
    } else {
        PlaceTools(0, AvmCategorizer);
    }
}

void ShopManager::PlaceTools(int index, const ToolCategorizer& catalogue) {
    // A shop without a shelf object simply shows no tools.
    if (index < 0 || index >= static_cast<int>(ShelveObjects.size()) || !ShelveObjects[index]) return;
    const std::vector<engine::GameObject*> slots = ShelveObjects[index]->transform().children();
    auto bought = [&](int32_t id) {
        return std::find(PurchasedTools.begin(), PurchasedTools.end(), id) != PurchasedTools.end();
    };
    std::vector<int32_t> offeredIds;
    for (engine::Prefab* p : catalogue.Tools) {
        const Tool* t = p ? p->Peek<Tool>() : nullptr;
        if (!t || bought(t->ToolId)) continue;
        // A tool without an older version is on offer right away; an upgrade has to pass the test
        // below.
        bool offered = !t->OldVersion;
        if (const Tool* old = t->OldVersion ? t->OldVersion->Peek<Tool>() : nullptr) {
            // An upgrade needs its older version bought and more than WaitDay days gone by. With a
            // WaitDay of 2 and a purchase on day 3, 2 + 3 < Day holds from day 6 on, not yet on
            // day 5. The index k reads both lists, so they must stay parallel.
            for (size_t k = 0; k < PurchasedTools.size() && !offered; ++k)
                offered = PurchasedTools[k] == old->ToolId &&
                          t->WaitDay + static_cast<float>(PurchasedToolDays[k]) < static_cast<float>(Day);
        }
        if (!offered || std::find(SpawnableTools.begin(), SpawnableTools.end(), p) != SpawnableTools.end())
            continue;
        // One template enters once, even if the catalogue repeats it. Different templates sharing
        // a tool number may both enter, which is why the numbers are also collected separately.
        SpawnableTools.push_back(p);
        if (std::find(offeredIds.begin(), offeredIds.end(), t->ToolId) == offeredIds.end())
            offeredIds.push_back(t->ToolId);
    }
    // Counted by tool number: two templates of one number fill one slot, so the draw always ends.
    const size_t n = std::min(offeredIds.size(), slots.size());
    for (size_t i = 0; i < n; ++i) {
        engine::Prefab* p = nullptr;
        // Draws again until the tool number is not yet on a shelf. When more tools are on offer
        // than there are slots, chance decides which ones appear on this visit.
        do {
            p = SpawnableTools[engine::Random::Range(0, static_cast<int>(SpawnableTools.size()))];
        } while (std::find(SpawnedToolIds.begin(), SpawnedToolIds.end(), p->Peek<Tool>()->ToolId) !=
                 SpawnedToolIds.end());
        engine::GameObject* slot = slots[i];
        engine::GameObject* go = p->Instantiate(slot->transform().position(), 0, &slot->transform());
        go->transform().localPosition = {0, 0, -3};
        Tool* tool = go->GetComponent<Tool>();
        // Set on the new object only; the template it came from is unchanged.
        tool->InShop = true;
        if (auto* b = tool->body()) {
            b->gravityScale = 1;
            // The desk's damping is for sliding on a desk top; on a shelf an exhibit simply falls.
            b->drag = 0.5f;
        }
        SpawnedToolIds.push_back(tool->ToolId);
        auto* own = go->GetComponent<Configurator>();
        if (own) own->Configurate(0);
        // A slot's labels show only under an exhibit; an empty slot stays bare.
        if (engine::GameObject* price = slot->transform().GetChild(0)) {
            price->SetActive(true);
            SetText(price, "$" + FormatN0(tool->ToolValue));
        }
        if (engine::GameObject* label = slot->transform().GetChild(1)) {
            label->SetActive(true);
            if (auto* c = label->GetComponent<Configurator>()) {
                // The label follows the number the tool's own Configurator settled on, and falls
                // back to the tool number if it has none.
                c->Id = own ? own->Id : tool->ToolId;
                c->Configurate(c->Id);
            }
        }
    }
}

// ---- every frame ----

void ShopManager::UpdateUi() {
    // Repeats every 0.2 seconds from Start, so a change of Money needs no call of its own to show
    // up.
    SetText(MoneyText.get(), FormatN0(Money));
}

void ShopManager::CloseTooltip() {
    // The display is looked up by name in Start and may not exist in the scene.
    if (!tooltipDisplay) return;
    tooltipDisplay->SetActive(false);
    SetText(tooltipDisplay->transform().GetChild(1), "");
    // Child 0 is the background and child 1 the text. Shrinking the background keeps the old box
    // from flashing up at the next opening.
    if (engine::GameObject* back = tooltipDisplay->transform().GetChild(0))
        if (auto* r = back->GetComponent<engine::RectTransform>()) r->sizeDelta = {0, 0};
}

void ShopManager::ShowItemName() {
    // A tool with its own pointer tooltip (name and what it does) is described there: one box at a time.
    const Tool* tool = SelectedTool && !ReactToPointer::Describes(SelectedTool.get())
                           ? SelectedTool->GetComponent<Tool>()
                           : nullptr;
    // A stopped clock closes the tooltip as well. Past this test either SelectedItem or tool is
    // set, which the choice of text below depends on.
    if (engine::Time::timeScale == 0 || (!SelectedItem && !tool)) {
        if (tooltipDisplay && tooltipDisplay->activeSelf()) CloseTooltip();
        return;
    }
    if (!tooltipDisplay) return;
    if (!tooltipDisplay->activeSelf()) tooltipDisplay->SetActive(true);
    engine::GameObject* label = tooltipDisplay->transform().GetChild(1);
    auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    if (!text) return;
    // An item goes before a tool when both are selected.
    const std::string& shown = SelectedItem ? SelectedItem->ItemName : tool->ToolDescription;
    if (text->text != shown) text->text = shown;
    if (engine::GameObject* back = tooltipDisplay->transform().GetChild(0))
        if (auto* r = back->GetComponent<engine::RectTransform>()) {
            // The background follows the text with a margin: a text of 100 x 20 gets a box of 132
            // x 36.
            const engine::Vec2 s = text->PreferredSize();
            r->sizeDelta = {s.x + 32, s.y + 16};
        }
}

// ---- saving and leaving ----

void ShopManager::SaveGame() {
    // Writes over the loaded record rather than a new one, so values the shop does not handle
    // survive the visit.
    GameData& g = loadedData;
    g.TableMode = TableMode;
    g.Money = Money;
    g.PurchasedTools = PurchasedTools;
    g.PurchasedToolDays = PurchasedToolDays;
    g.ToolPositionsX = ToolPositionsX;
    g.ToolPositionsY = ToolPositionsY;
    g.ToolRotationsZ = ToolRotationsZ;
    if (mode_ == 2) {
        g.AuctionItemIds.clear();
        g.AuctionAmounts.clear();
        g.AuctionSalePrices.clear();
        std::vector<const ShopItem*> listed;
        // Every slot gets an entry, with -1 for an empty one, because SettleAuctions matches
        // entries to slots by position.
        for (size_t i = 0; i < AuctionGrids.size(); ++i) {
            const AuctionGrid* grid =
                AuctionGrids[i] ? AuctionGrids[i]->GetComponent<AuctionGrid>() : nullptr;
            const ShopItem* item = grid ? grid->Item.get() : nullptr;
            // An item already on its way out must not be listed again.
            if (item && item->willDelete) item = nullptr;
            g.AuctionItemIds.push_back(item ? item->ItemId : -1);
            g.AuctionAmounts.push_back(item ? item->ItemValue : 0);
            g.AuctionSalePrices.push_back(item ? grid->Amount : 0);
            if (item) listed.push_back(item);
        }
        // Listings without a template return only to slots that are still empty; an item laid
        // there in the meantime keeps its place.
        for (const Listing& l : keptListings_)
            if (l.slot < g.AuctionItemIds.size() && g.AuctionItemIds[l.slot] < 0) {
                g.AuctionItemIds[l.slot] = l.id;
                g.AuctionAmounts[l.slot] = l.value;
                g.AuctionSalePrices[l.slot] = l.price;
            }
        // What is still collected: the items neither sold nor listed, where they lie relative to the
        // bag. Sold and listed items must not come back as collected ones.
        if (CollectionBag) {
            g.CollectedItemIds.clear();
            g.CollectedItemPositionsX.clear();
            g.CollectedItemPositionsY.clear();
            g.CollectedItemRotationsZ.clear();
            const engine::Transform& bag = CollectionBag->transform();
            for (const ShopItem* item : engine::GameObject::FindObjectsOfType<ShopItem>()) {
                // willDelete covers items whose leaving effect is still playing; they exist in the
                // scene but are gone for the record.
                if (item->willDelete || std::find(listed.begin(), listed.end(), item) != listed.end())
                    continue;
                const engine::Vec3 local = bag.InverseTransformPoint(item->transform().position());
                g.CollectedItemIds.push_back(item->ItemId);
                g.CollectedItemPositionsX.push_back(local.x);
                g.CollectedItemPositionsY.push_back(local.y);
                g.CollectedItemRotationsZ.push_back(
                    DeskSave::Degrees0To360(item->transform().angle() - bag.angle()));
            }
            // These have no object in the scene for the search above to find, so they are added
            // from memory with their old places.
            for (const Unplaced& u : unplaced_) {
                g.CollectedItemIds.push_back(u.id);
                g.CollectedItemPositionsX.push_back(u.x);
                g.CollectedItemPositionsY.push_back(u.y);
                g.CollectedItemRotationsZ.push_back(u.angle);
            }
        }
    }
    if (SaveManager::Instance) SaveManager::Instance->SaveGame(g);
}

void ShopManager::ExitBtn() {
    // A second press during the curtain's second must not save again or start another scene
    // change.
    if (leaving_) return;
    leaving_ = true;
    SaveGame();
    // A purchase leaves 2 for the desk. Without one, a 2 still waiting from earlier is kept and
    // anything else becomes 1; Menu::Continue respects the same 2.
    if (Buyed)
        PlayerPrefs::SetInt(EngineKeys::LoadGame.name, 2);
    else if (PlayerPrefs::GetInt(EngineKeys::LoadGame.name, 0) != 2)
        PlayerPrefs::SetInt(EngineKeys::LoadGame.name, 1);
    ChangeScene(3);
}

void ShopManager::ChangeBtn() {
    // Toggles between two views whose rooms lie 200 units apart along x; the camera keeps its
    // depth.
    shopIndex = shopIndex == 0 ? 1 : 0;
    if (engine::Camera* cam = engine::Camera::main()) {
        const engine::Vec3 p = cam->transform().position();
        cam->transform().SetPosition({static_cast<float>(shopIndex) * 200, 0, p.z});
    }
    // The bubble is news for the first look at the auction room, not a sign for the whole visit.
    if (shopIndex == 1 && NotSelledBubble && NotSelledBubble->activeSelf() &&
        !IsInvoking(&ShopManager::HideNotSold))
        Invoke(&ShopManager::HideNotSold, kNotSoldSeconds);
}

// Called by the timer that ChangeBtn starts at the first look at the auction room; the timer is
// not started twice while it runs.
void ShopManager::HideNotSold() {
    if (NotSelledBubble) NotSelledBubble->SetActive(false);
}

void ShopManager::OpenInfoPanel() {
    if (InfoPanel) InfoPanel->SetActive(true);
}

void ShopManager::CloseInfoPanel() {
    if (InfoPanel) InfoPanel->SetActive(false);
}

void ShopManager::ChangeScene(int scene) {
    StartRoutine(ChangeSceneRoutine(scene));
}

// The curtain gets one second to close before the scene is replaced. SaveGame has already run in
// ExitBtn, so nothing has to be kept during the wait.
engine::Routine ShopManager::ChangeSceneRoutine(int scene) {
    if (Curtain::Instance) Curtain::Instance->Close();
    co_await engine::Seconds(1);
    engine::SceneManager::Load(scene);
}

}  // namespace game
