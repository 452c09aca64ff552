/*
 * Checks how waves of new items fill the belt, how items pass between belt and desk, and what the
 * items left on the belt cost when the next wave comes. A test sets up templates and a desk, runs
 * chosen seconds of the day with RunItemSecond, and compares gm's two lists, ItemsOnIncoming for
 * the belt and ItemsOnTable for the desk, with Incoming's own Items. Moving an item changes these
 * lists through its contact with the belt, so tests set a position and then step two frames before
 * they look. The belt lies at y -4, and y 2 is clear of it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/FrameSequence.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "game/deskday/PrintManager.h"
#include "support/ItemFixture.h"

using namespace game;
using deskday_testing::ItemDesc;
using deskday_testing::ItemDesk;

namespace {

class Conveyor : public ItemDesk {
  protected:
    // A set drops duplicates, so a size of 3 also proves that the three ids differ.
    std::set<int> BeltIds() const { return {gm->ItemsOnIncoming.begin(), gm->ItemsOnIncoming.end()}; }
    // Gathers the text of each TextRenderer found in the scene, whatever it belongs to, so callers
    // search the result for the string they expect.
    std::vector<std::string> PrintedTexts() const {
        std::vector<std::string> out;
        for (auto* t : engine::GameObject::FindObjectsOfType<engine::TextRenderer>()) out.push_back(t->text);
        return out;
    }
};

}  // namespace

TEST_F(Conveyor, WaveSizeCountsTemplatesLeftOffTheDesk) {
    // A wave is three items or as many templates as are not on the desk, whichever is less: with
    // ten templates, 7 on the desk still give 3, 8 give 2, and 10 give none.
    struct Case {
        int onDesk, wave;
    } cases[] = {{0, 3}, {6, 3}, {7, 3}, {8, 2}, {9, 1}, {10, 0}};
    for (const Case& c : cases) {
        MakeTemplates(10);
        LoadDesk();
        // Templates are placed in order from index 0, so the ids on the desk are 0 to onDesk - 1
        // and a new item must have an id of at least onDesk.
        for (int k = 0; k < c.onDesk; ++k) PlaceOnDesk(k, -6 + k, 2);
        RunItemSecond(1);
        EXPECT_EQ(static_cast<int>(gm->ItemsOnIncoming.size()), c.wave) << c.onDesk << " on the desk";
        EXPECT_EQ(static_cast<int>(Incoming::Instance->Items.size()), c.wave);
        EXPECT_EQ(gm->ItemTurn, c.wave);
        // No id of the desk is picked, and the belt only runs for a real wave.
        for (int id : gm->ItemsOnIncoming) EXPECT_GE(id, c.onDesk);
        auto* belt = h->Find("Belt")->GetComponent<engine::SkeletonAnimation>();
        EXPECT_EQ(belt->CurrentAnimationName(0), c.wave > 0 ? "action" : "") << c.onDesk << " on the desk";
        EXPECT_EQ(belt->timeScale, c.wave > 0 ? 1 : 0);
        // Holds for the row with an empty wave too: the opening second counts as used even when
        // there was nothing to send.
        EXPECT_TRUE(gm->firstItemSummoned);
    }
}

TEST_F(Conveyor, NewItemsLandOnTheDropPointsOnTheIncomingLayer) {
    MakeTemplates(5);
    LoadDesk();
    RunItemSecond(1);
    auto items = OnBelt();
    ASSERT_EQ(items.size(), 3u);
    const float xs[] = {-4, 0, 4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(items[i]->transform().position().x, xs[i]);
        EXPECT_EQ(items[i]->gameObject().layer, engine::Layers::NameToLayer("Incoming Item"));
        EXPECT_EQ(gm->ItemsOnIncoming[i], items[i]->ItemId) << "the two lists stay parallel";
    }
    // The belt stops again a second later.
    h->StepSeconds(1.1f);
    EXPECT_EQ(h->Find("Belt")->GetComponent<engine::SkeletonAnimation>()->timeScale, 0);
}

TEST_F(Conveyor, WavesComeOnTheFirstSecondAndThenOnArrivalSecondsOnly) {
    // Four waves of three use up exactly these twelve templates, since the items moved to the desk
    // stay there. With fewer, the later waves would shrink and ItemTurn would fall behind.
    MakeTemplates(12);
    LoadDesk();
    gm->SelectedDifficultyGenerator.NewItemTime = 7;
    gm->SelectedDifficultyGenerator.NewDayTime = 30;
    // With an interval of 7 the arrival seconds are 7, 14 and 28, and second 1 opens the day.
    // Second 30 is the length of the day but no multiple of 7, so it brings nothing.
    struct Step {
        int passing;
        bool wave;
    } steps[] = {{1, true},  {2, false},  {6, false}, {7, true},  {13, false},
                 {14, true}, {27, false}, {28, true}, {30, false}};
    int turns = 0;
    for (const Step& s : steps) {
        RunItemSecond(s.passing);
        // ItemTurn counts items, not waves, so a full wave adds 3.
        if (s.wave) turns += 3;
        EXPECT_EQ(gm->ItemTurn, turns) << "second " << s.passing;
        // Take the wave off the belt so the next one is not charged.
        for (Item* it : OnBelt()) it->transform().SetPosition({it->transform().position().x, 2, 0});
        h->Step(2);
    }
}

TEST_F(Conveyor, ItemsLeftOnTheBeltAreChargedPrintedAndThrownAway) {
    MakeTemplates({ItemDesc().Value(10), ItemDesc().Value(25), ItemDesc().Value(7.5f), ItemDesc().Value(40),
                   ItemDesc().Value(40), ItemDesc().Value(40)});
    LoadDesk();
    gm->Money = 100;
    RunItemSecond(1);
    auto first = OnBelt();
    ASSERT_EQ(first.size(), 3u);
    // Which three templates come is not fixed, so the expected charge is summed from the items
    // that did.
    float sum = 0;
    for (Item* it : first) sum += it->ItemValue;
    h->Step(2);

    RunItemSecond(10);
    EXPECT_FLOAT_EQ(gm->Money, 100 - sum);
    auto* stats = StatisticManager::Instance;
    EXPECT_EQ(stats->DeletedItem, 3);
    // Money keeps the fraction, while the statistics drop it. For items of 10, 25 and 7.5 the
    // balance falls from 100 to 57.5, MoneyEarned is -42 and DeletedItemMoney is 42.
    EXPECT_EQ(stats->MoneyEarned, -static_cast<int>(sum));
    EXPECT_EQ(stats->DeletedItemMoney, static_cast<int>(sum));
    for (Item* it : first) EXPECT_TRUE(it->willDelete);
    char expected[32];
    // %g leaves out trailing zeros, so the expected text is -$75 for whole sums and -$42.5 for the
    // example above.
    std::snprintf(expected, sizeof expected, "-$%g", sum);
    auto texts = PrintedTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    // The loss shows over the middle drop point, in front of everything.
    for (auto* t : engine::GameObject::FindObjectsOfType<engine::TextRenderer>()) {
        // Each text in the scene is checked, so this holds as long as the printed loss is the only
        // TextRenderer there.
        EXPECT_FLOAT_EQ(t->transform().position().z, -0.1f);
        EXPECT_EQ(t->color.r, 1);
        EXPECT_EQ(t->color.g, 0);
    }
    // The thrown-away items are gone within a second, and with them their entries.
    h->StepSeconds(1.2f);
    for (auto& r : gm->ItemsOnTable) EXPECT_TRUE(r);
    EXPECT_EQ(gm->ItemsOnTable.size(), 0u);
    EXPECT_EQ(gm->ItemsOnIncoming.size(), 3u);
}

TEST_F(Conveyor, ThrownAwayItemsCountAsOnTheDeskUntilDestroyed) {
    // Six templates make the result certain: with three items still counted on the desk, 6 - 3
    // leaves exactly the three other ids for the second wave.
    MakeTemplates(6);
    LoadDesk();
    RunItemSecond(1);
    std::set<int> firstIds = BeltIds();
    ASSERT_EQ(firstIds.size(), 3u);
    h->Step(2);
    RunItemSecond(10);
    // The wave saw the three thrown-away items on the desk: it sized itself by them and took the
    // other three ids.
    std::set<int> secondIds = BeltIds();
    EXPECT_EQ(secondIds.size(), 3u);
    for (int id : secondIds) EXPECT_EQ(firstIds.count(id), 0u) << id;
    EXPECT_EQ(gm->ItemsOnTable.size(), 3u);
    h->StepSeconds(1.2f);
    EXPECT_TRUE(gm->ItemsOnTable.empty());
}

TEST_F(Conveyor, BasicModeBlocksWavesWhileItemsLieOnTheBeltAtNoCost) {
    MakeTemplates(10);
    LoadDesk();
    gm->SelectedDifficultyGenerator.BasicMode = true;
    gm->Money = 50;
    RunItemSecond(1);
    h->Step(2);
    auto first = OnBelt();
    ASSERT_EQ(first.size(), 3u);
    // Two items are taken off; one stays on the belt and blocks every later wave.
    first[0]->transform().SetPosition({-4, 2, 0});
    first[1]->transform().SetPosition({0, 2, 0});
    h->Step(2);
    // Three arrival seconds pass with one item still on the belt. ItemTurn stays at 3, and nothing
    // is charged or thrown away.
    for (int s : {10, 20, 30}) RunItemSecond(s);
    EXPECT_EQ(gm->ItemTurn, 3);
    EXPECT_FLOAT_EQ(gm->Money, 50);
    EXPECT_EQ(StatisticManager::Instance->DeletedItem, 0);
    EXPECT_FALSE(first[2]->willDelete);
    EXPECT_EQ(gm->ItemsOnIncoming, std::vector<int>{first[2]->ItemId});
    // Once the belt is clear the next arrival second sends a wave.
    first[2]->transform().SetPosition({4, 2, 0});
    h->Step(2);
    RunItemSecond(40);
    EXPECT_EQ(gm->ItemTurn, 6);
}

TEST_F(Conveyor, AnItemDraggedBackOntoTheBeltIsChargedWithTheNextWave) {
    MakeTemplates({ItemDesc().Value(30), ItemDesc().Value(1), ItemDesc().Value(1), ItemDesc().Value(1),
                   ItemDesc().Value(1), ItemDesc().Value(1), ItemDesc().Value(1)});
    LoadDesk();
    gm->Money = 200;
    // Item0 lies on the desk, off the belt.
    Item* mine = PlaceOnDesk(0, 0, 2);
    h->Step(2);
    ASSERT_EQ(gm->ItemsOnTable.size(), 1u);
    // Put down on the belt but between the drop points at x -4 and 0, so the item is listed
    // because of the contact and not because of its exact place.
    mine->transform().SetPosition({-2, -4, 0});
    h->Step(2);
    EXPECT_TRUE(gm->ItemsOnTable.empty()) << "on the belt is not on the desk";
    EXPECT_EQ(gm->ItemsOnIncoming, std::vector<int>{0});
    // Set by hand because this test never runs the opening second, which would have set it.
    gm->firstItemSummoned = true;
    RunItemSecond(10);
    // Just the 30 of the dragged item is taken, 200 - 30 = 170. The items of the new wave are
    // worth 1 each, so charging them as well would show in the balance.
    EXPECT_FLOAT_EQ(gm->Money, 170);
    EXPECT_TRUE(mine->willDelete);
    EXPECT_EQ(StatisticManager::Instance->DeletedItem, 1);
}

TEST_F(Conveyor, LeavingTheBeltPutsAnItemOnTheDeskOnce) {
    MakeTemplates(4);
    LoadDesk();
    RunItemSecond(1);
    Item* it = OnBelt().front();
    h->Step(2);
    it->transform().SetPosition({0, 2, 0});
    h->Step(2);
    EXPECT_EQ(gm->ItemsOnTable.size(), 1u);
    EXPECT_EQ(gm->ItemsOnIncoming.size(), 2u);
    EXPECT_EQ(Incoming::Instance->Items.size(), 2u);
    // Back and forth: never twice in either list.
    for (float y : {-4.0f, 2.0f, -4.0f, 2.0f}) {
        // The last move ends at y 2, so the item must finish on the desk list, with the other two
        // of its wave still on the belt.
        it->transform().SetPosition({-4, y, 0});
        h->Step(2);
    }
    EXPECT_EQ(gm->ItemsOnTable.size(), 1u);
    EXPECT_EQ(gm->ItemsOnIncoming.size(), 2u);
}

TEST_F(Conveyor, CircleShapesNeitherEnterNorLeaveTheBelt) {
    MakeTemplates(1, ItemDesc().Extra(R"(, {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true})"));
    LoadDesk();
    Item* it = PlaceOnDesk(0, 0, 2);
    // Placing the item put it on the desk list. Clearing that by hand leaves both lists empty, so
    // an entry found later could only come from a belt contact.
    gm->ItemsOnTable.clear();
    // With the box off before the move, the circle is the one shape that touches the belt.
    it->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    it->transform().SetPosition({0, -4, 0});
    h->Step(2);
    EXPECT_TRUE(gm->ItemsOnIncoming.empty());
    it->transform().SetPosition({0, 2, 0});
    h->Step(2);
    EXPECT_TRUE(gm->ItemsOnTable.empty());
}

// Each pick is accepted when a draw in [0, 10] (in [0, 100] for rarity 99) is at most the rarity; a
// rejected pick waits one frame.
TEST_F(Conveyor, RarityDrawsAcceptPicksAtTheirChance) {
    // Draws are whole numbers with both ends included, so rarity r passes r + 1 of 11 values: 5
    // passes 0 to 5, which is 6 in 11. Rarity 99 draws from 101 values and passes 100 of them.
    struct Case {
        int rarity;
        double chance;
    } cases[] = {{0, 1.0 / 11}, {5, 6.0 / 11}, {10, 1.0}, {99, 100.0 / 101}};
    for (const Case& c : cases) {
        MakeTemplates(1, ItemDesc().Rarity(c.rarity));
        LoadDesk();
        const int runs = 400;
        int frames = 0;
        for (int r = 0; r < runs; ++r) {
            // Both belt lists are emptied together because they run parallel, and each run has to
            // start with nothing left to charge.
            gm->ItemsOnIncoming.clear();
            Incoming::Instance->Items.clear();
            engine::RoutineId id = gm->StartRoutine(gm->NewItem());
            while (gm->IsRoutineRunning(id)) {
                h->Step();
                ++frames;
            }
            // The one template must be free again before the next run; an item still in the scene
            // would leave nothing to pick.
            for (auto* it : engine::GameObject::FindObjectsOfType<Item>())
                engine::GameObject::Destroy(&it->gameObject());
            gm->firstItemSummoned = false;
        }
        // Each run ends with one accepted pick, and each frame waited stands for one rejected
        // pick, so accepted over total is runs / (runs + frames). At rarity 0 about 4000 frames
        // are expected: 400 / 4400 = 1 / 11.
        double rate = static_cast<double>(runs) / (runs + frames);
        // The margin is a fifth of the chance plus 0.01, since the draws are random: at rarity 0 a
        // rate from about 0.063 to 0.119 passes.
        EXPECT_NEAR(rate, c.chance, c.chance * 0.2 + 0.01) << "rarity " << c.rarity;
    }
}

TEST_F(Conveyor, NoWaveAfterTheDayIsOver) {
    MakeTemplates(6);
    LoadDesk();
    gm->SelectedDifficultyGenerator.NewDayTime = 60;
    // The day ends at 60 + 20 = 80. Second 70 lies past the plain length but still brings a wave,
    // and second 80 no longer does.
    gm->TimeAddition = 20;
    RunItemSecond(70);
    EXPECT_EQ(gm->ItemTurn, 3);
    // With three of the six items on the desk, three templates are still free, so a missing wave
    // at second 80 cannot come from a lack of items.
    for (Item* it : OnBelt()) it->transform().SetPosition({it->transform().position().x, 2, 0});
    h->Step(2);
    RunItemSecond(80);
    EXPECT_EQ(gm->ItemTurn, 3);
}

// The first ordinary day after the tutorial: the belt still charges, but never past the balance, so
// a new player who has not yet tapped the day's money cannot lose the campaign to the first wave.
TEST_F(Conveyor, OnTheGraceDayTheBeltTakesNoMoreThanTheBalance) {
    struct Case {
        const char* name;
        bool grace;
        float money;
        float want;  // the balance after the charge of 10 + 25 + 40
    } cases[] = {
        {"an ordinary day goes below zero", false, 0, -75},
        {"grace, nothing tapped yet: nothing to take", true, 0, 0},
        {"grace, the balance covers the charge", true, 100, 25},
        {"grace, the balance covers part of it", true, 30, 0},
    };
    for (const Case& c : cases) {
        // Exactly three templates, so the whole set comes in the first wave and the full charge is
        // fixed at 75.
        MakeTemplates({ItemDesc().Value(10), ItemDesc().Value(25), ItemDesc().Value(40)});
        LoadDesk();
        gm->graceDay = c.grace;
        gm->Money = c.money;
        RunItemSecond(1);
        ASSERT_EQ(OnBelt().size(), 3u) << c.name;
        h->Step(2);
        RunItemSecond(10);
        EXPECT_FLOAT_EQ(gm->Money, c.want) << c.name;
        EXPECT_EQ(StatisticManager::Instance->DeletedItem, 3)
            << c.name << ": the items are lost all the same";
        // The printed loss is what was really taken, not the value of the items: a balance of 30
        // on the grace day prints -$30, and an empty one prints -$0.
        const std::string charged = "-$" + std::to_string(static_cast<int>(c.money - c.want));
        auto texts = PrintedTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), charged), texts.end()) << c.name << ": " << charged;
    }
}
