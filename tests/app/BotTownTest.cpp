// The bot's evenings in town on the shipped map and shops, each started from a prepared save: it pays
// the debt once the balance covers it, sends the house money, buys the next desk extension when the
// shop offers it, and sells the collection bag at the black market.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RealGame.h"
#include "app/autoplay/Bot.h"
#include "app/autoplay/RunReport.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/UIWidgets.h"
#include "game/campaign/MapManager.h"
#include "game/campaign/ShopItem.h"
#include "game/campaign/ShopManager.h"
#include "game/content/TextIds.h"
#include "game/deskday/GameManager.h"
#include "game/persistence/GameData.h"
#include "game/persistence/PrefKeys.h"

using game::MapManager;
using game::ShopManager;

namespace {

// Opens `scene` ("Map" or "Shop") on the evening after `record.Day`, the bot playing difficulty 2.
void Evening(testing_support::RealGame& g, const game::GameData& record, const char* scene,
             int shopMode = 0) {
    engine::PlayerPrefs::SetInt(game::EngineKeys::Difficulty.name, 2);
    engine::PlayerPrefs::SetInt(game::EngineKeys::ShopMode.name, shopMode);
    engine::PlayerPrefs::SetInt(game::EngineKeys::LoadGame.name, 1);
    for (const auto* k : {&game::EngineKeys::AvmVisited, &game::EngineKeys::SecurityVisited,
                          &game::EngineKeys::BlackMarketVisited})
        engine::PlayerPrefs::SetInt(k->name, 0);
    engine::PlayerPrefs::SetString(game::EngineKeys::GAMEDATA.name, record.ToJson());
    engine::SceneManager::LoadNow(scene);
    g.Step(2);
    app::Bot::Get().Start(2);
}

game::GameData Saved() {
    auto r = game::GameData::FromJson(engine::PlayerPrefs::GetString(game::EngineKeys::GAMEDATA.name, ""));
    EXPECT_TRUE(r.has_value());
    return r.value_or(game::GameData{});
}

bool AtDesk() {
    return game::GameManager::Instance != nullptr;
}

// A bought tool as the shop records it: the day, and the mark of where it will stand.
void Bought(game::GameData& r, int toolId, int day) {
    r.PurchasedTools.push_back(toolId);
    r.PurchasedToolDays.push_back(day);
    r.ToolPositionsX.push_back(-1000);
    r.ToolPositionsY.push_back(0);
    r.ToolRotationsZ.push_back(0);
}

// The shipped map on its own, for the amounts it asks (house money, debt).
const MapManager* ShippedMap(testing_support::RealGame& g) {
    engine::SceneManager::LoadNow("Map");
    g.Step(2);
    EXPECT_NE(MapManager::Instance, nullptr);
    return MapManager::Instance;
}

float HouseMoney(const MapManager& map, int day) {
    return std::min(map.MaxHouseMoney, map.HouseMoney + map.HouseMoneyIncrease * static_cast<float>(day));
}

}  // namespace

// The debt is paid the evening the balance covers it, exactly or more, with the family ending while every
// day's house money went home and alone otherwise; the run report names the day. A balance short of it
// goes home instead.
TEST(BotTown, PaysTheDebtTheEveningTheBalanceCoversIt) {
    testing_support::RealGame g("bot-debt", 5);
    ASSERT_TRUE(g.ok());
    const MapManager* map = ShippedMap(g);
    ASSERT_NE(map, nullptr);
    const float debt = map->DebtMoney;
    struct Case {
        float money;
        int daysWithoutHouseMoney;
        bool pays, family;
    } cases[] = {{debt, 0, true, true}, {debt + 500, 1, true, false}, {debt - 1, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("balance " + std::to_string(c.money) + ", days without house money " +
                     std::to_string(c.daysWithoutHouseMoney));
        game::GameData record;
        record.Day = 9;
        record.Money = c.money;
        record.NoMoneyLeftDay = c.daysWithoutHouseMoney;
        Evening(g, record, "Map");
        app::RunReport report;
        report.Begin(5, 2);
        const bool ended = g.StepUntil(
            [&] {
                report.Observe();
                const MapManager* mm = MapManager::Instance;
                return AtDesk() || (mm && mm->FinalPanel && mm->FinalPanel->activeInHierarchy());
            },
            1200);
        app::Bot::Get().Stop();
        ASSERT_TRUE(ended) << "the evening ends one way or the other";
        EXPECT_EQ(!AtDesk(), c.pays) << "paid, the campaign ends on the map";
        EXPECT_EQ(report.DebtPaidDay(), c.pays ? std::optional<int>(9) : std::nullopt);
        if (c.pays) {
            const auto* family = MapManager::Instance->DebtWithFamilyBtn.get();
            ASSERT_NE(family, nullptr);
            EXPECT_EQ(family->interactable, c.family)
                << "the family ending offered or not; either way one was chosen";
        } else {
            EXPECT_EQ(Saved().Day, 9) << "the map saved the evening and the next day began";
        }
    }
}

// The house money goes home whenever the balance covers it, exactly or more; short of it the evening
// goes on without and the day counts as one without.
TEST(BotTown, SendsTheHouseMoneyWhenTheBalanceCoversIt) {
    testing_support::RealGame g("bot-house", 6);
    ASSERT_TRUE(g.ok());
    const MapManager* map = ShippedMap(g);
    ASSERT_NE(map, nullptr);
    game::GameData record;
    record.Day = 3;
    const float house = HouseMoney(*map, 3);
    for (float money : {house, house - 1}) {
        SCOPED_TRACE("balance " + std::to_string(money));
        record.Money = money;
        Evening(g, record, "Map");
        ASSERT_TRUE(g.StepUntil(AtDesk, 1200)) << "the bot goes on to the next day";
        app::Bot::Get().Stop();
        const game::GameData saved = Saved();
        const bool sent = money >= house;
        EXPECT_FLOAT_EQ(saved.Money, sent ? 0 : money);
        EXPECT_EQ(saved.NoMoneyLeftDay, sent ? 0 : 1);
    }
}

// The next extension is bought the first evening the shop offers it: an upgrade only once the desk it
// replaces has stood its days. Before that the bot does not spend the evening's visit on it.
TEST(BotTown, BuysTheNextExtensionOnceTheShopOffersIt) {
    testing_support::RealGame g("bot-extension", 7);
    ASSERT_TRUE(g.ok());
    // A look into a shop first, as the bot has after its first evenings: it knows the catalogues.
    Evening(g, game::GameData{}, "Shop", 0);
    g.Step(5);
    app::Bot::Get().Stop();
    const MapManager* map = ShippedMap(g);
    ASSERT_NE(map, nullptr);
    constexpr int kDay = 5;
    const float house = HouseMoney(*map, kDay);
    const float price = 600, money = price + house + 150;
    for (int deskBought : {1, 4}) {
        SCOPED_TRACE("the folding desk bought on day " + std::to_string(deskBought));
        game::GameData record;
        record.Day = kDay;
        record.Money = money;
        record.TableMode = 1;
        record.SecurityScore = 3;  // the security office is open
        Bought(record, game::ToolId::DeskExtensionMall, deskBought);
        // A court order bought: the security office has one shelf for each tool it offers.
        Bought(record, 14, 1);
        Evening(g, record, "Map");
        bool security = false;
        ASSERT_TRUE(g.StepUntil(
            [&] {
                security |= ShopManager::Instance && ShopManager::Instance->Mode() == 1;
                return AtDesk();
            },
            3000));
        app::Bot::Get().Stop();
        const game::GameData saved = Saved();
        const bool offered = deskBought + 2 < kDay;
        const bool bought = std::count(saved.PurchasedTools.begin(), saved.PurchasedTools.end(),
                                       game::ToolId::DeskExtensionSecurity) == 1;
        EXPECT_EQ(bought, offered);
        EXPECT_EQ(security, offered) << "the security office only while it sells the steel desk";
        EXPECT_FLOAT_EQ(saved.TableMode, offered ? 2 : 1);
        if (bought) {
            EXPECT_NEAR(saved.Money, money - price - house, 0.01f) << "and the house money went home";
        }
    }
}

// At the black market each collected item is listed at its worth, which sells for sure: the next visit
// pays all of it. The bag is empty in the saved record.
TEST(BotTown, ListsTheCollectionBagAtItsWorthAndIsPaidTheNextVisit) {
    testing_support::RealGame g("bot-list", 8);
    ASSERT_TRUE(g.ok());
    game::GameData record;
    record.Day = 6;
    record.CollectedItemIds = {0, 5, 11};
    record.CollectedItemPositionsX = {-0.8f, 0, 0.8f};
    record.CollectedItemPositionsY = {0, 0.4f, 0};
    record.CollectedItemRotationsZ = {0, 30, 0};
    Evening(g, record, "Shop", 2);
    std::map<int, float> worth;
    for (const game::ShopItem* i : engine::GameObject::FindObjectsOfType<game::ShopItem>())
        worth[i->ItemId] = i->ItemValue;
    ASSERT_EQ(worth.size(), 3u);
    ASSERT_TRUE(g.StepUntil([] { return MapManager::Instance != nullptr; }, 3000))
        << "the bot leaves the shop";
    app::Bot::Get().Stop();
    game::GameData saved = Saved();
    EXPECT_TRUE(saved.CollectedItemIds.empty());
    EXPECT_FLOAT_EQ(saved.Money, 0);
    float asked = 0;
    std::map<int, float> listed;
    for (size_t k = 0; k < saved.AuctionItemIds.size(); ++k)
        if (saved.AuctionItemIds[k] >= 0) {
            listed[saved.AuctionItemIds[k]] = saved.AuctionSalePrices[k];
            asked += saved.AuctionSalePrices[k];
        }
    ASSERT_EQ(listed.size(), 3u);
    for (const auto& [id, price] : listed) {
        EXPECT_LE(price, worth[id]) << "item " << id << " asks no more than it is worth";
        EXPECT_GT(price, worth[id] - 1) << "item " << id << " asks all of it";
    }
    saved.Day = 7;
    Evening(g, saved, "Shop", 2);
    EXPECT_FLOAT_EQ(ShopManager::Instance->Money, asked) << "every listing sold";
    ASSERT_TRUE(g.StepUntil([] { return MapManager::Instance != nullptr; }, 3000));
    app::Bot::Get().Stop();
    EXPECT_FLOAT_EQ(Saved().Money, asked);
}

// With every auction slot taken the collected items go to the basket for a fifth of their worth, and
// the listings that asked more than their worth are brought down to it.
TEST(BotTown, SellsToTheBasketWhenEverySlotIsTaken) {
    testing_support::RealGame g("bot-basket", 12);
    ASSERT_TRUE(g.ok());
    game::GameData record;
    record.Day = 6;
    record.CollectedItemIds = {0, 5};
    record.CollectedItemPositionsX = {-0.8f, 0.8f};
    record.CollectedItemPositionsY = {0, 0};
    record.CollectedItemRotationsZ = {0, 0};
    for (int id : {1, 2, 3, 4, 6, 7}) {
        record.AuctionItemIds.push_back(id);
        record.AuctionAmounts.push_back(20);
        record.AuctionSalePrices.push_back(25);  // above the worth: sold only by a lucky draw
    }
    Evening(g, record, "Shop", 2);
    float bag = 0;
    std::map<int, float> worth;
    for (const game::ShopItem* i : engine::GameObject::FindObjectsOfType<game::ShopItem>()) {
        const bool inBag =
            i->transform().parent() && i->transform().parent()->gameObject().name == "Collection Bag";
        bag += inBag ? i->ItemValue : 0;
        if (!inBag) worth[i->ItemId] = i->ItemValue;
    }
    ASSERT_EQ(worth.size(), 6u) << "this seed sells no listing by luck";
    ASSERT_TRUE(g.StepUntil([] { return MapManager::Instance != nullptr; }, 4000))
        << "the bot leaves the shop";
    app::Bot::Get().Stop();
    const game::GameData saved = Saved();
    EXPECT_TRUE(saved.CollectedItemIds.empty());
    EXPECT_NEAR(saved.Money, bag / 5, 0.01f);
    ASSERT_EQ(saved.AuctionSalePrices.size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        const int id = saved.AuctionItemIds[k];
        EXPECT_FLOAT_EQ(saved.AuctionSalePrices[k], std::floor(worth[id]))
            << "item " << id << " asks its worth";
        EXPECT_FLOAT_EQ(saved.AuctionAmounts[k], worth[id]);
    }
}

// From the command line, on the map of a prepared save whose balance covers the debt: the bot pays it,
// the report names the day, and the run ends there as a won campaign.
TEST(BotTown, ARunFromTheMapEndsWhenTheDebtIsPaid) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("claimdesk-bot-debt-run-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    game::GameData record;
    record.Day = 10;
    record.Money = 6500;
    const nlohmann::json prefs{{"GAMEDATA", {{"type", "string"}, {"value", record.ToJson()}}},
                               {"OnceMapInfo", {{"type", "int"}, {"value", 1}}},
                               {"LoadGame", {{"type", "int"}, {"value", 1}}}};
    std::ofstream(dir / "PlayerPrefs.json") << prefs.dump();
    std::ofstream(dir / "Preferences.json") << R"({"playerPrefs":[{"key":"firstTime","value":"0"}]})";
    const std::string cmd =
        std::string(CLAIMDESK_BINARY) + " --headless --autoplay --difficulty 1 --scene Map" +
        " --frames 3000 --data-dir '" + dir.string() + "' --report '" + (dir / "report.json").string() +
        "' --trace '" + (dir / "trace.txt").string() + "' >/dev/null 2>&1 </dev/null";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    std::ifstream in(dir / "report.json");
    const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(report.is_discarded());
    EXPECT_EQ(report["debt_paid_day"], 10);
    std::ifstream trace(dir / "trace.txt");
    int frames = 0;
    for (std::string line; std::getline(trace, line);) ++frames;
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 600) << "the run stops at the end screen, long before its frame limit";
    fs::remove_all(dir);
}
