/*
 * Checks the score worked out from the saved record plus the running day, and how the journal
 * prints it. The tests load a minimal scene, put known counts into the manager's record and the
 * statistics, and compare the result with a total worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/UI.h"
#include "game/deskday/GameManager.h"
#include "game/persistence/StatisticManager.h"
#include "support/Harness.h"

using namespace game;

namespace {

struct Day {
    int trueItems, falseItems, earned, trash;
};

// Builds a new scene for each call, so no counts carry over from an earlier one. The record and
// the day's counts go in after the first frame, so that start-up code cannot overwrite them.
int Score(const GameData& record, const Day& d) {
    testing_support::Harness h;
    h.LoadScene(R"({"objects": [{"name": "M", "components": [{"type": "GameManager", "Tutorial": true},
        {"type": "StatisticManager", "TotalScoreText": "T"}]},
        {"name": "T", "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "Text"}]}]})");
    h.Step();
    GameManager::Instance->loadedData = record;
    StatisticManager* s = StatisticManager::Instance;
    s->TrueItem = d.trueItems;
    s->FalseItem = d.falseItems;
    s->MoneyEarned = d.earned;
    s->TrashItem = d.trash;
    return s->CalculateScore();
}

}  // namespace

TEST(Score, CountsItemsDaysMoneyAndTrashAndShowsTheMagnitude) {
    GameData record;
    record.TrueItem = 10;
    record.FasleItem = 4;
    record.Day = 5;
    record.Money = 300;
    record.TrashItem = 2;
    // 13 right items, 5 wrong ones and 5 days give 100 x (13 - 5 + 5) = 1300, money adds 350, and
    // the three trashed items take off 30.
    EXPECT_EQ(Score(record, {3, 1, 50, 1}), 1620);

    // A bad day with nothing handed over: 100 x (0 - 6 + 1) + trunc(20.7 - 65) = -544, shown as 544.
    GameData poor;
    poor.Day = 1;
    poor.Money = 20.7f;
    // Rounding down instead would make the money part -45 and the result 545.
    EXPECT_EQ(Score(poor, {0, 6, -65, 0}), 544) << "money truncates toward zero";
}

TEST(Score, TheJournalShowsTheDaysCountsAndTheScore) {
    testing_support::Harness h;
    h.LoadScene(R"({"objects": [{"name": "M", "components": [{"type": "GameManager", "Tutorial": false},
        {"type": "StatisticManager", "TotalScoreText": "T", "SecurityText": "S", "CstmrCntText": "C"}]},
        {"name": "T", "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "S", "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "C", "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "Text"}]}]})");
    h.Step();
    StatisticManager* s = StatisticManager::Instance;
    GameManager::Instance->loadedData = GameData{};
    s->CustomerCount = 12;
    s->SecurityScore = 2.5f;
    s->TrueItem = 12;
    s->MoneyEarned = 345;
    s->ShowForJournal();
    EXPECT_EQ(h.Find("C")->GetComponent<engine::Text>()->text, "12");
    EXPECT_EQ(h.Find("S")->GetComponent<engine::Text>()->text, "2.5");
    // 12 right items make 1200 and the 345 earned brings it to 1,545; the default record adds
    // nothing.
    EXPECT_EQ(h.Find("T")->GetComponent<engine::Text>()->text, "1,545");
}
