#include <gtest/gtest.h>

#include "engine/UI.h"
#include "game/deskday/GameManager.h"
#include "game/persistence/StatisticManager.h"
#include "support/Harness.h"

using namespace game;

namespace {

// The desk's manager and the counters on separate objects, so the manager can go first.
constexpr const char* kDesk = R"({"objects": [
    {"name": "M", "components": [{"type": "GameManager", "Tutorial": true}]},
    {"name": "S", "components": [{"type": "StatisticManager", "TotalScoreText": "T"}]},
    {"name": "T", "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "Text"}]}]})";

}  // namespace

// The counters read the desk's record and tutorial switch only while the desk's manager lives; once
// it is gone the score is today's counters alone and the journal shows it.
TEST(StatisticManager, ReadsTheDesksRecordOnlyWhileTheDesksManagerLives) {
    testing_support::Harness h;
    h.LoadScene(kDesk);
    h.Step();
    GameData record;
    record.TrueItem = 10;
    record.Day = 2;
    GameManager::Instance->loadedData = record;
    StatisticManager* s = StatisticManager::Instance;
    s->TrueItem = 3;
    engine::Text* total = h.Find("T")->GetComponent<engine::Text>();
    total->text = "-";

    EXPECT_EQ(s->CalculateScore(), 100 * (10 + 3 + 2));
    s->ShowForJournal();
    EXPECT_EQ(total->text, "-") << "no score on the tutorial day";

    engine::GameObject::Destroy(h.Find("M"));
    h.Step();
    ASSERT_EQ(GameManager::Instance, nullptr);
    EXPECT_EQ(s->CalculateScore(), 100 * 3);
    s->ShowForJournal();
    EXPECT_EQ(total->text, "300");
}
