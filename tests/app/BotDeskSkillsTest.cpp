// The bot's skills at the desk, each on a small fixed desk of the shipped game: a full belt cleared
// into the bin without a loss, thieves and troublemakers sprayed in time, the black marketeer and the
// homeless man served.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RealGame.h"
#include "app/autoplay/Bot.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/Timer.h"
#include "game/persistence/GameData.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/StatisticManager.h"
#include "game/visitors/BlackMarketeer.h"
#include "game/visitors/HomelessMan.h"
#include "game/visitors/SpecialNote.h"
#include "game/visitors/Thief.h"
#include "game/visitors/Trouble.h"

namespace {

using game::GameManager;
using game::StatisticManager;

constexpr int kSecond = 60;  // frames

// A continued campaign on day 5 (the visitors' introductions are behind it) with these items lying on
// the desk, the clock running.
void StartDesk(testing_support::RealGame& g, int difficulty, game::GameData record) {
    record.Day = 4;
    engine::PlayerPrefs::SetInt(game::EngineKeys::Speaker.name, 1);
    engine::PlayerPrefs::SetInt(game::EngineKeys::Difficulty.name, difficulty);
    engine::PlayerPrefs::SetInt(game::EngineKeys::LoadGame.name, 1);
    engine::PlayerPrefs::SetString(game::EngineKeys::GAMEDATA.name, record.ToJson());
    engine::SceneManager::LoadNow("Game");
    ASSERT_TRUE(g.StepUntil([] { return game::Timer::Instance && game::Timer::Instance->Active; }, 600));
}

// The catalogue's items with their values, cheapest first (from a desk loaded to read them).
struct Kind {
    int id = 0;
    float value = 0;
};
std::vector<Kind> ItemsByValue(testing_support::RealGame& g) {
    if (!GameManager::Instance) StartDesk(g, 1, {});
    std::vector<Kind> out;
    if (!GameManager::Instance) return out;
    for (const auto* t : GameManager::Instance->Categorizer.Items)
        if (const game::Item* it = t ? t->Peek<game::Item>() : nullptr)
            out.push_back({it->ItemId, it->ItemValue});
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.value < b.value; });
    return out;
}

// Lays these items out in two rows over the first screen of the desk, clear of the belt.
void LayOut(game::GameData& r, const std::vector<Kind>& items) {
    for (size_t k = 0; k < items.size(); ++k) {
        r.ItemIds.push_back(items[k].id);
        r.ItemVariations.push_back(-1);
        r.MinigameSituations.push_back(-1);
        r.ItemPositionsX.push_back(-6.5f + 1.4f * static_cast<float>(k % 10));
        r.ItemPositionsY.push_back(-0.9f - 1.2f * static_cast<float>(k / 10 % 2));
        r.ItemRotationsZ.push_back(0);
    }
}

// A desk day with these items lying out and the given balance, the bot playing it.
void PlayDesk(testing_support::RealGame& g, int difficulty, float money, const std::vector<Kind>& items) {
    game::GameData record;
    record.Money = money;
    LayOut(record, items);
    StartDesk(g, difficulty, record);
    app::Bot::Get().Start(difficulty);
}

bool OnTable(int itemId) {
    for (const auto& r : GameManager::Instance->ItemsOnTable)
        if (r && r->ItemId == itemId && !r->willDelete) return true;
    return false;
}

// A visitor placed at a counter slot as the scheduler places him.
template <class T>
T* Place(engine::Prefab* p, int slot) {
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    engine::GameObject* anchor = GameManager::Instance->HumanPoints[static_cast<size_t>(slot)].get();
    engine::GameObject* go = p->Instantiate(anchor->transform().position(), 0);
    go->transform().SetParent(&anchor->transform(), false);
    go->transform().localPosition = {0, 0, 0};
    return go->GetComponent<T>();
}

}  // namespace

// The first screen full of cheap items and one dear one, waves coming: every belt item finds a place,
// the bin or the bag; nothing goes with the belt, the bin takes the cheap ones and the dear one stays.
TEST(BotDeskSkills, ClearsAFullBeltIntoTheBinWithoutALoss) {
    for (int difficulty : {1, 2, 3}) {
        SCOPED_TRACE("difficulty " + std::to_string(difficulty));
        testing_support::RealGame g("bot-belt-" + std::to_string(difficulty), 3);
        ASSERT_TRUE(g.ok());
        const auto byValue = ItemsByValue(g);
        ASSERT_GT(byValue.size(), 30u);
        // The dear one in the top row.
        std::vector<Kind> desk{byValue.back()};
        desk.insert(desk.end(), byValue.begin(), byValue.begin() + 19);
        PlayDesk(g, difficulty, 200, desk);
        const int dear = byValue.back().id;
        ASSERT_TRUE(OnTable(dear));
        engine::Ref<game::Item> dearItem;
        for (const auto& r : GameManager::Instance->ItemsOnTable)
            if (r && r->ItemId == dear) dearItem = r;
        bool handed = false;
        for (int f = 0; f < 50 * kSecond; ++f) {  // three waves and more
            g.Step();
            if (const game::Item* it = dearItem.get(); it && it->willDelete) handed |= it->getHumanOnce;
        }
        app::Bot::Get().Stop();
        const StatisticManager* s = StatisticManager::Instance;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->DeletedItem, 0) << "no item went with the belt";
        EXPECT_EQ(s->DeletedItemMoney, 0);
        // The hardest desk also has the collection bag, which keeps the dearer ones for nothing.
        EXPECT_GT(s->TrashItem + s->StealingItem, 0) << "the full desk made room through the bin";
        EXPECT_EQ(s->FalseItem, 0);
        EXPECT_TRUE(OnTable(dear) || handed) << "the dearest item is kept for whoever asks for it";
        if (difficulty >= 2) {
            // Each throw costs a tenth of the item's value: the bin took the cheap half of the catalogue.
            const float median = byValue[byValue.size() / 2].value;
            EXPECT_LE(s->TrashItemMoney, static_cast<int>(s->TrashItem * std::max(1.0f, median / 10)));
        }
    }
}

// A thief takes from the till a few seconds after he reaches the counter; a troublemaker left waiting
// scatters the desk. The bot sprays each in time: nothing is stolen and nothing scattered.
TEST(BotDeskSkills, SpraysTheThiefAndTheTroublemakerInTime) {
    testing_support::RealGame g("bot-spray", 4);
    ASSERT_TRUE(g.ok());
    const auto byValue = ItemsByValue(g);
    PlayDesk(g, 2, 2000, {byValue.begin(), byValue.begin() + 6});
    GameManager* gm = GameManager::Instance;
    g.Step(kSecond);
    game::Thief* thief = Place<game::Thief>(gm->ThiefPrefab, 1);
    ASSERT_NE(thief, nullptr);
    g.Step(7 * kSecond);  // past the moment he would take the money
    EXPECT_TRUE(thief->dieOnce) << "sprayed until he gave up";
    EXPECT_EQ(StatisticManager::Instance->ThiefStolenMoney, 0);

    game::Trouble* trouble = Place<game::Trouble>(gm->TroublePrefab, 2);
    ASSERT_NE(trouble, nullptr);
    ASSERT_TRUE(g.StepUntil([&] { return !trouble->think.empty(); }, 30 * kSecond));
    app::Bot::Get().Stop();
    EXPECT_EQ(trouble->think, "p") << "sprayed, not left to scatter the desk";
}

// The black marketeer pays one sum for whatever he is given and the homeless man leaves a note for one
// item: both are given desk items, the payment is booked and the note read.
TEST(BotDeskSkills, ServesTheBlackMarketeerAndTheHomelessMan) {
    testing_support::RealGame g("bot-visitors", 6);
    ASSERT_TRUE(g.ok());
    const auto byValue = ItemsByValue(g);
    PlayDesk(g, 1, 150, {byValue.begin() + 10, byValue.begin() + 24});
    GameManager* gm = GameManager::Instance;
    g.Step(kSecond / 2);
    game::BlackMarketeer* m = Place<game::BlackMarketeer>(gm->BlackMarketeerPrefab, 0);
    ASSERT_NE(m, nullptr);
    const float money = gm->Money;
    ASSERT_TRUE(g.StepUntil([&] { return !m->gameObject().activeInHierarchy(); }, 40 * kSecond));
    EXPECT_GE(m->itemCount, 1);
    g.Step(3 * kSecond);
    EXPECT_GE(gm->Money, money + 50) << "his payment was tapped and booked";

    game::HomelessMan* h = Place<game::HomelessMan>(gm->HomelessPrefab, 3);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(g.StepUntil([&] { return h->itemCount > 0; }, 30 * kSecond)) << "he was given an item";
    // His note appears and is read, its panel closed again.
    bool noteSeen = false;
    const bool read = g.StepUntil(
        [&] {
            const auto notes = engine::GameObject::FindObjectsOfType<game::SpecialNote>();
            noteSeen |= !notes.empty();
            const bool panel = gm->SpecialNotePanel && gm->SpecialNotePanel->activeInHierarchy();
            return noteSeen && notes.empty() && !panel;
        },
        20 * kSecond);
    app::Bot::Get().Stop();
    EXPECT_TRUE(read) << "the note was read and its panel closed";
}
