// The bot between days, as a careful player spends an evening in town: the debt the moment the balance
// covers it; then the shops, where something pays for itself (the next desk extension first) or the
// collection bag has something to sell; last the house money, which ends the evening.
//   the catalogue and what a tool is worth     LearnCatalogue, DayEarning, WorthPerDay, PaysForItself
//   the map                                    ThinkMap, PayDebt, ShopToVisit, GoHomeOnMap
//   the shop                                   ThinkShop, BuyTool, SellCollected
#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "app/autoplay/Bot.h"
#include "app/autoplay/Perception.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "engine/UIWidgets.h"
#include "game/campaign/AuctionButton.h"
#include "game/campaign/AuctionGrid.h"
#include "game/campaign/MapButton.h"
#include "game/campaign/MapManager.h"
#include "game/campaign/ShopItem.h"
#include "game/campaign/ShopManager.h"
#include "game/content/ContentRecords.h"
#include "game/content/ShippedContent.h"
#include "game/content/TextIds.h"
#include "game/deskday/GameManager.h"
#include "game/tools/ArtPiece.h"
#include "game/tools/BlackMarketeerTie.h"
#include "game/tools/CashRegister.h"
#include "game/tools/CourtOrder.h"
#include "game/tools/SecurityCertificate.h"
#include "game/tools/SecurityGuardBadge.h"
#include "game/tools/Stopwatch.h"
#include "game/tools/TipBox.h"
#include "game/tools/Tool.h"
#include "game/tools/Vantilator.h"
#include "game/tools/WallClock.h"

namespace app {

namespace pc = perception;

namespace {

// A log line from its pieces, numbers written plainly.
template <class... A>
std::string Say(const A&... parts) {
    std::ostringstream s;
    (s << ... << parts);
    return s.str();
}

// What the bot keeps back when it buys: today's house money, which it sends whenever it can, and a
// day's cushion, so a bad morning (the belt's losses) does not end the campaign.
constexpr float kCushion = 150;
// A tool must earn its price back within this many days at most, however far the debt still is.
constexpr float kLongestPayback = 8;
// Without an evening seen yet, a day is taken to earn this much.
constexpr float kFirstGuessEarning = 150;

const char* const kPlaces[3] = {"Places/Mall", "Places/Security Office", "Places/Black Market"};

float Price(int id) {
    for (const auto& r : game::ShippedContent().Tools.Tools)
        if (r.Id == id) return static_cast<float>(r.Cost);
    return 0;
}

struct Extension {
    const char* place;
    int toolId;
    float price;
};

// The extension each desk size leads to, where it is sold and what it costs there.
std::optional<Extension> NextExtension(float tableMode) {
    if (tableMode < 1)
        return Extension{kPlaces[0], game::ToolId::DeskExtensionMall, Price(game::ToolId::DeskExtensionMall)};
    if (tableMode < 2)
        return Extension{kPlaces[1], game::ToolId::DeskExtensionSecurity,
                         Price(game::ToolId::DeskExtensionSecurity)};
    if (tableMode < 3)
        return Extension{kPlaces[2], game::ToolId::DeskExtensionBlackMarket,
                         Price(game::ToolId::DeskExtensionBlackMarket)};
    return std::nullopt;
}

bool IsExtension(int id) {
    return id == game::ToolId::DeskExtensionMall || id == game::ToolId::DeskExtensionSecurity ||
           id == game::ToolId::DeskExtensionBlackMarket;
}

// The ability a tool template carries, by kind and value.
std::pair<std::string, float> EffectOf(const engine::GameObject& tool, int id) {
    if (IsExtension(id)) return {"extension", 0};
    if (const auto* a = tool.GetComponent<game::SecurityCertificate>()) return {"pay", a->MoneyMultiplier};
    if (const auto* a = tool.GetComponent<game::TipBox>()) return {"tips", a->TipPossibility};
    if (const auto* a = tool.GetComponent<game::Stopwatch>()) return {"quick bonus", a->MoneyAddition};
    if (const auto* a = tool.GetComponent<game::WallClock>()) return {"longer day", a->TimeAddition};
    if (const auto* a = tool.GetComponent<game::ArtPiece>()) return {"patience", a->WaitMultiplier};
    if (const auto* a = tool.GetComponent<game::Vantilator>()) return {"calm", a->SatisfactionMultiplier};
    if (tool.GetComponent<game::CashRegister>()) return {"safe till", 0};
    if (tool.GetComponent<game::SecurityGuardBadge>()) return {"puzzles solved", 0};
    if (tool.GetComponent<game::BlackMarketeerTie>()) return {"easier puzzles", 0};
    if (tool.GetComponent<game::CourtOrder>()) return {"house money may wait", 0};
    return {"", 0};
}

// Whether the shop offers this tool on `day`: not bought yet, and an upgrade only once its old
// version was bought more than its wait ago.
template <class Known>
bool Offered(const Known& t, const game::GameData& g, int day) {
    if (std::count(g.PurchasedTools.begin(), g.PurchasedTools.end(), t.id)) return false;
    if (t.oldId < 0) return true;
    for (size_t k = 0; k < g.PurchasedTools.size() && k < g.PurchasedToolDays.size(); ++k)
        if (g.PurchasedTools[k] == t.oldId &&
            t.waitDay + static_cast<float>(g.PurchasedToolDays[k]) < static_cast<float>(day))
            return true;
    return false;
}

const game::MapButton* Place(const char* path) {
    const engine::GameObject* o = engine::GameObject::Find(path);
    return o ? o->GetComponent<game::MapButton>() : nullptr;
}

bool Open(const game::MapButton* b) {
    return b && !b->Lock && !b->Used;
}

}  // namespace

// ---- the catalogue and what a tool is worth ----

void Bot::LearnCatalogue() {
    const game::ToolCategorizer* shops[3] = {};
    // The desk's own tip chance, read as the day starts, before the tools add theirs.
    if (const auto* gm = game::GameManager::Instance; gm && !gm->Tutorial) tipChance_ = gm->TipPossibility;
    if (const auto* gm = game::GameManager::Instance)
        shops[0] = &gm->AvmCategorizer, shops[1] = &gm->SecurityCategorizer,
        shops[2] = &gm->BlackMarketCategorizer;
    else if (const auto* sm = game::ShopManager::Instance)
        shops[0] = &sm->AvmCategorizer, shops[1] = &sm->SecurityCategorizer,
        shops[2] = &sm->BlackMarketCategorizer;
    else
        return;
    std::vector<KnownTool> seen;
    for (int s = 0; s < 3; ++s)
        for (const engine::Prefab* p : shops[s]->Tools) {
            const game::Tool* t = p ? p->Peek<game::Tool>() : nullptr;
            if (!t) continue;
            KnownTool k;
            k.id = t->ToolId;
            k.shop = s;
            k.price = Price(t->ToolId);
            const game::Tool* old = t->OldVersion ? t->OldVersion->Peek<game::Tool>() : nullptr;
            k.oldId = old ? old->ToolId : -1;
            k.waitDay = t->WaitDay;
            std::tie(k.effect, k.amount) = EffectOf(p->Prototype(), t->ToolId);
            seen.push_back(k);
        }
    // The desk's lists leave out the extensions, which are no desk objects: what was seen stays known.
    for (const KnownTool& k : seen) {
        auto known = std::find_if(catalogue_.begin(), catalogue_.end(),
                                  [&](const KnownTool& c) { return c.id == k.id; });
        if (known != catalogue_.end())
            *known = k;
        else
            catalogue_.push_back(k);
    }
}

float Bot::DayEarning() const {
    if (earnings_.empty()) return kFirstGuessEarning;
    float sum = 0;
    for (float e : earnings_) sum += e;
    return std::max(sum / static_cast<float>(earnings_.size()), 0.0f);
}

float Bot::WorthPerDay(const KnownTool& t) const {
    // Rough shares of a day's earning, from how the desk pays: most of it is customers' pay, tips are
    // half of a pay on top, the quick-service bonus is per customer served fast.
    const float earning = DayEarning(), pay = 0.8f * earning;
    if (t.effect == "pay") return pay * t.amount / 100;
    if (t.effect == "tips") return pay * std::min(t.amount, TipHeadroom()) / 100 * 0.33f;
    if (t.effect == "quick bonus") return t.amount * 0.5f * pay / 35;
    if (t.effect == "longer day") return earning * t.amount / 150;
    if (t.effect == "patience") return pay * t.amount / 100 * 0.15f;
    // Slower anger matters as much as the gauge is already up: a full one ends the campaign.
    if (t.effect == "calm") return pay * t.amount / 100 * (0.1f + CarriedAnger());
    if (t.effect == "safe till" || t.effect == "puzzles solved" || t.effect == "easier puzzles")
        return 0.05f * earning;
    return 0;
}

const game::GameData* Bot::TownRecord() const {
    if (const auto* mm = game::MapManager::Instance) return &mm->loadedData;
    if (const auto* sm = game::ShopManager::Instance) return &sm->loadedData;
    return nullptr;
}

float Bot::CarriedAnger() const {
    const game::GameData* g = TownRecord();
    return g ? g->Satisfaction : 0;
}

float Bot::TipHeadroom() const {
    // A tip is at most certain: what the desk and the tip tools already own leaves the rest to gain.
    float chance = tipChance_ >= 0 ? tipChance_ : 50;
    if (const game::GameData* g = TownRecord())
        for (int id : g->PurchasedTools)
            for (const KnownTool& k : catalogue_)
                if (k.id == id && k.effect == "tips") chance += k.amount;
    return std::max(0.0f, 100 - chance);
}

bool Bot::DebtWithinReach(float money) const {
    // A bigger desk pays back over many days; with the debt two days off the money goes there instead.
    return debt_ > 0 && money + 2 * DayEarning() >= debt_;
}

bool Bot::PaysForItself(const KnownTool& t, float money, float debt) const {
    // Worth buying when it earns its price back before the debt is likely paid, and soon at that.
    const float earning = std::max(DayEarning(), 1.0f);
    const float daysToDebt = std::max(debt - money + t.price, 0.0f) / earning;
    const float days = std::min(daysToDebt, kLongestPayback);
    return WorthPerDay(t) * days >= t.price;
}

// ---- the map ----

void Bot::ThinkMap() {
    const pc::MapView m = pc::ReadMap();
    const game::MapManager* mm = game::MapManager::Instance;
    auto clickUi = [this](const std::string& path) {
        if (auto at = pc::UiCenter(path); at && pc::UiClickable(path)) {
            Note(Say("map: ", path));
            Click(*at);
            Wait(30);
            return true;
        }
        return false;
    };
    if (pc::Active("Map UI/Final Panel")) return Wait(30);  // the campaign is over
    if (mm) houseMoney_ = mm->TotalHouseMoney, debt_ = mm->DebtMoney, saving_ = ExtensionSaving();
    if (PayDebt()) return;
    if (pc::Active("Map UI/Once Info Panel") && clickUi("Map UI/Once Info Panel/Card/OK")) return;
    if (pc::Active("Map UI/Sure Panel") && mm) {
        // Send the house money when the balance covers it; otherwise go on without.
        const bool send = m.canSendHouseMoney;
        if (clickUi(send ? "Map UI/Sure Panel/Card/Yes" : "Map UI/Sure Panel/Card/No")) {
            Note(send ? "map: sends the house money home" : "map: cannot send the house money today");
            leftDay_ = mm->loadedData.Day;
            leftMoney_ = mm->loadedData.Money - (send ? mm->TotalHouseMoney : 0);
            return;
        }
    }
    if (m.panelOpen || m.houseUsed || engine::Time::timeScale == 0 || !mm) return Wait(10);
    std::string why;
    const std::string shop = ShopToVisit(why);
    engine::GameObject* place = shop.empty() ? nullptr : engine::GameObject::Find(shop);
    if (auto at = place ? pc::ObjectOnScreen(shop) : std::nullopt;
        at && shopVisits_ < 3 && !Tried(place, 3)) {
        Note("map: goes to " + shop + " " + why);
        ++shopVisits_;
        Click(*at);
        return Wait(30);
    }
    if (GoHomeOnMap()) return;
    Wait(10);
}

bool Bot::PayDebt() {
    const game::MapManager* mm = game::MapManager::Instance;
    if (!mm) return false;
    if (pc::Active("Map UI/Debt Panel")) {
        // The family ending when every day's house money went home; else the only one there is.
        for (const char* ending : {"Map UI/Debt Panel/Card/Together", "Map UI/Debt Panel/Card/Alone"})
            if (auto at = pc::UiCenter(ending); at && pc::UiClickable(ending)) {
                Note(Say("map: pays the debt, ", ending));
                Click(*at);
                Wait(30);
                return true;
            }
        Wait(10);
        return true;
    }
    const game::GameData& g = mm->loadedData;
    if (mm->PanelOpen || engine::Time::timeScale == 0 || g.Money < mm->DebtMoney) return false;
    engine::GameObject* office = engine::GameObject::Find("Places/Debt Office");
    const auto at = office ? pc::ObjectOnScreen("Places/Debt Office") : std::nullopt;
    if (!at || Tried(office, 3)) return false;
    // Waiting would only risk the money: the campaign is won the moment the debt is paid.
    Note(Say("map: the balance ", static_cast<int>(g.Money), " covers the debt of ",
             static_cast<int>(mm->DebtMoney), " on day ", g.Day, ": goes to pay it"));
    Click(*at);
    Wait(30);
    return true;
}

std::string Bot::ExtensionShop() const {
    const game::MapManager* mm = game::MapManager::Instance;
    if (!mm) return "";
    const game::GameData& g = mm->loadedData;
    const auto next = NextExtension(g.TableMode);
    if (!next || next->price <= 0) return "";
    const float keep = mm->TotalHouseMoney + kCushion;
    if (g.Money - next->price < keep || !Open(Place(next->place)) || DebtWithinReach(g.Money)) return "";
    // An upgrade is on sale only once the desk it replaces has stood its days; known tools only.
    for (const KnownTool& t : catalogue_)
        if (t.id == next->toolId && !Offered(t, g, g.Day)) return "";
    return next->place;
}

float Bot::ExtensionSaving() const {
    // The extension first: while the next one is on sale, other tools only when what is left still
    // buys it within two days.
    const game::MapManager* mm = game::MapManager::Instance;
    if (!mm) return 0;
    const game::GameData& g = mm->loadedData;
    const auto next = NextExtension(g.TableMode);
    if (!next || DebtWithinReach(g.Money) || !Open(Place(next->place))) return 0;
    for (const KnownTool& t : catalogue_)
        if (t.id == next->toolId && Offered(t, g, g.Day))
            return std::max(0.0f, next->price - 2 * DayEarning());
    return 0;
}

std::string Bot::ShopToVisit(std::string& why) const {
    const game::MapManager* mm = game::MapManager::Instance;
    if (!mm) return "";
    const game::GameData& g = mm->loadedData;
    if (std::string ext = ExtensionShop(); !ext.empty()) {
        why = "for a desk extension";
        return ext;
    }
    const float keep = mm->TotalHouseMoney + kCushion, saving = ExtensionSaving();
    const KnownTool* best = nullptr;
    for (const KnownTool& t : catalogue_) {
        if (t.effect.empty() || t.effect == "extension" || !Offered(t, g, g.Day) ||
            !Open(Place(kPlaces[t.shop])))
            continue;
        if (g.Money - t.price < keep + saving || !PaysForItself(t, g.Money, mm->DebtMoney)) continue;
        if (!best || WorthPerDay(t) / t.price > WorthPerDay(*best) / best->price) best = &t;
    }
    if (best) {
        why = Say("for tool ", best->id, " (", best->effect, ", about ", static_cast<int>(WorthPerDay(*best)),
                  " a day for ", static_cast<int>(best->price), ")");
        return kPlaces[best->shop];
    }
    // Collected items sell at the black market; listed ones are settled there.
    const bool listed =
        std::any_of(g.AuctionItemIds.begin(), g.AuctionItemIds.end(), [](int id) { return id >= 0; });
    if ((!g.CollectedItemIds.empty() || listed) && Open(Place(kPlaces[2]))) {
        why = Say("to sell ", g.CollectedItemIds.size(), " collected items");
        return kPlaces[2];
    }
    return "";
}

bool Bot::GoHomeOnMap() {
    engine::GameObject* home = engine::GameObject::Find("Places/Home");
    if (auto at = pc::ObjectOnScreen("Places/Home"); at && !Tried(home, 5)) {
        const game::MapManager* mm = game::MapManager::Instance;
        // Today's earning: this evening's balance less what the bot left town with last evening.
        if (mm && leftDay_ >= 0 && mm->loadedData.Day == leftDay_ + 1) {
            earnings_.push_back(mm->loadedData.Money - leftMoney_);
            if (earnings_.size() > 3) earnings_.erase(earnings_.begin());
            leftDay_ = -1;
        }
        Note("map: goes home");
        Click(*at);
        Wait(30);
        return true;
    }
    return false;
}

// ---- the shop ----

void Bot::ThinkShop() {
    game::ShopManager* shop = game::ShopManager::Instance;
    if (!shop || engine::Time::timeScale == 0) return Wait(10);
    if (BuyTool() || SellCollected()) return;
    const std::string leave = "Shop UI/Leave";
    if (auto at = pc::UiCenter(leave);
        at && pc::UiClickable(leave) && !Tried(engine::GameObject::Find(leave), 5)) {
        Note("shop: leaves");
        Click(*at);
        return Wait(60);
    }
    Wait(10);
}

bool Bot::BuyTool() {
    game::ShopManager* shop = game::ShopManager::Instance;
    if (shop->Buyed || shop->shopIndex != 0) return false;
    // Today's house money as the map asked it; never seen, a day's cushion more.
    const float keep = (houseMoney_ > 0 ? houseMoney_ : kCushion) + kCushion;
    const float debt = debt_ > 0 ? debt_ : 1e9f;
    const auto next = NextExtension(shop->TableMode);
    // The next extension when it lies on a shelf here; else the shelf's tool most worth its price.
    game::Tool* pick = nullptr;
    float pickWorth = 0;
    std::string why;
    for (game::Tool* t : engine::GameObject::FindObjectsOfType<game::Tool>()) {
        if (!t->InShop || t->Buyed || t->willDelete || shop->Money - t->ToolValue < keep) continue;
        if (next && t->ToolId == next->toolId && !DebtWithinReach(shop->Money)) {
            pick = t;
            why = "the next desk extension";
            break;
        }
        const auto known = std::find_if(catalogue_.begin(), catalogue_.end(),
                                        [&](const KnownTool& k) { return k.id == t->ToolId; });
        if (known == catalogue_.end() || known->effect == "extension") continue;
        KnownTool k = *known;
        k.price = t->ToolValue;
        if (shop->Money - k.price < keep + saving_ || !PaysForItself(k, shop->Money, debt)) continue;
        const float worth = WorthPerDay(k) / k.price;
        if (!pick || worth > pickWorth) {
            pick = t;
            pickWorth = worth;
            why = Say(k.effect, ", about ", static_cast<int>(WorthPerDay(k)), " a day");
        }
    }
    const auto from = pick ? pc::CentreOf(&pick->gameObject()) : std::nullopt;
    const auto basket = pc::ObjectOnScreen("Basket");
    if (!from || !basket || Tried(pick, 2)) return false;
    Note(Say("shop: buys tool ", pick->ToolId, " for ", static_cast<int>(pick->ToolValue), " (", why, ")"));
    Drag(pc::ToScreen(*from), *basket);
    Wait(40);
    return true;
}

bool Bot::SellCollected() {
    game::ShopManager* shop = game::ShopManager::Instance;
    if (shop->Mode() != 2) return false;
    // The collection bag waits in the back room. An item listed at no more than its worth sells for
    // sure by the next visit, for all of it; the basket pays a fifth at once, for when no slot is free.
    std::vector<game::AuctionGrid*> grids;
    for (const auto& o : shop->AuctionGrids)
        if (auto* grid = o ? o->GetComponent<game::AuctionGrid>() : nullptr) grids.push_back(grid);
    auto listed = [&](const game::ShopItem* i) {
        return std::any_of(grids.begin(), grids.end(),
                           [&](const game::AuctionGrid* g) { return g->Item.get() == i; });
    };
    game::ShopItem* pick = nullptr;
    for (game::ShopItem* i : engine::GameObject::FindObjectsOfType<game::ShopItem>())
        if (!i->willDelete && !i->mouseDrag && !listed(i) && !attempts_.Has(i) &&
            (!pick || i->ItemValue > pick->ItemValue))
            pick = i;
    const auto asking = [](const game::ShopItem& i) { return std::floor(i.ItemValue); };
    game::AuctionGrid* repricing = nullptr;
    for (game::AuctionGrid* g : grids)
        if (const game::ShopItem* i = g->Item.get();
            !repricing && i && !i->mouseDrag && g->Amount != asking(*i))
            repricing = Tried(g, 3) ? nullptr : g;
    if (!pick && !repricing) return false;
    const std::string lookAround = "Black Market/Market UI/Look Around";
    if (shop->shopIndex == 0) {
        const auto at = pc::UiCenter(lookAround);
        if (!at || !pc::UiClickable(lookAround) || Tried(shop, 2)) return false;
        Note("shop: goes to the back room to sell the collected items");
        Click(*at);
        Wait(20);
        return true;
    }
    if (repricing) return PriceListing(*repricing, asking(*repricing->Item));
    const auto from = pc::CentreOf(&pick->gameObject());
    ++attempts_[pick];
    if (!from || !pc::OnScreen(pc::ToScreen(*from))) return true;
    const auto free =
        std::find_if(grids.begin(), grids.end(), [](const game::AuctionGrid* g) { return !g->Item; });
    const auto slot = free != grids.end() ? pc::CentreOf(&(*free)->gameObject()) : std::nullopt;
    if (asking(*pick) >= 1 && slot) {
        Note(Say("shop: lists collected item ", pick->ItemId, " at its worth, ", asking(*pick)));
        Drag(pc::ToScreen(*from), pc::ToScreen(*slot));
        Wait(10);
        return true;
    }
    const auto basket = pc::ObjectOnScreen("Black Market/Auction Room/Basket");
    if (!basket) return true;
    Note(Say("shop: sells collected item ", pick->ItemId, " for ", static_cast<int>(pick->ItemValue / 5),
             slot ? "" : " (every auction slot is taken)"));
    Drag(pc::ToScreen(*from), *basket);
    Wait(20);
    return true;
}

bool Bot::PriceListing(game::AuctionGrid& grid, float price) {
    // The slot's buttons step the price by their amounts: the big steps first, then the small ones.
    std::vector<std::pair<float, engine::Vec2>> steps;
    for (const auto& b : grid.Buttons) {
        const auto* button = b ? b->GetComponent<game::AuctionButton>() : nullptr;
        const auto at = button ? pc::CentreOf(b.get()) : std::nullopt;
        if (at && button->Amount != 0) steps.emplace_back(button->Amount, pc::ToScreen(*at));
    }
    std::sort(steps.begin(), steps.end(),
              [](const auto& a, const auto& b) { return std::abs(a.first) > std::abs(b.first); });
    float amount = grid.Amount;
    int presses = 0;
    for (const auto& [step, at] : steps)
        while ((step > 0 && amount + step <= price) ||
               (step < 0 && amount + step >= price && amount > price)) {
            amount += step;
            Click(at);
            Wait(2);
            if (++presses > 200) break;
        }
    Note(Say("shop: asks ", amount, " for item ", grid.Item ? grid.Item->ItemId : -1, " (", presses,
             " presses)"));
    Wait(10);
    return presses > 0;
}

}  // namespace app
