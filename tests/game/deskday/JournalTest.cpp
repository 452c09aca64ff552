/*
 * Plays double clicks, right presses and direct calls against a scene of one journal, one clock
 * and one panel, then checks whether the journal is open, what the time scale is and which
 * sub-panels show. The fixture steps once before it reads Journal::Instance and aims at the world
 * origin, where the journal's collider lies. Click spends two frames, which the timing tests count
 * in.
 */
#include <gtest/gtest.h>

#include "engine/Render.h"
#include "engine/Time.h"
#include "game/deskday/Journal.h"
#include "game/deskday/Timer.h"
#include "support/Harness.h"

using namespace game;
using testing_support::Harness;

namespace {

const char* kScene = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Clock", "components": [{"type": "Timer", "TotalSecond": 30}]},
  {"name": "Journal", "components": [{"type": "BoxCollider2D", "size": [2, 2]},
     {"type": "Journal", "Mark": "Journal/Mark", "JournalPanel": "Panel", "EndDayButton": "Panel/End Day",
      "StatisticPanel": "Panel/Statistics", "StickerPanel": "Panel/Stickers"}],
   "children": [{"name": "Sound"}, {"name": "Mark", "active": false}]},
  {"name": "Panel", "active": false, "children": [{"name": "End Day", "active": false}, {"name": "Statistics"},
                                                  {"name": "Stickers", "active": false}]}
]})";

class JournalOpening : public ::testing::Test {
  protected:
    void SetUp() override {
        h.LoadScene(kScene);
        h.Step();
        j = Journal::Instance;
        center = engine::Camera::main()->WorldToScreenPoint({0, 0, 0});
    }
    // Opening the journal sets the static time scale to 0, which would leave the next test on a
    // stopped clock.
    void TearDown() override { engine::Time::timeScale = 1; }
    void Click(int button = 0) {
        h.PointerDown(center, button);
        h.Step();
        h.PointerUp(center, button);
        h.Step();
    }
    Harness h;
    Journal* j = nullptr;
    engine::Vec2 center;
};

}  // namespace

TEST_F(JournalOpening, DoubleClickWithinThreeTenthsOpens) {
    Click();
    // Click already takes two frames, so this wait puts the second press 0.25 s after the first,
    // inside the 0.3 s limit.
    h.StepSeconds(0.25f - 2.0f / 60);
    Click();
    EXPECT_TRUE(j->IsJournalOpen);
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_TRUE(j->JournalPanel->activeSelf());
}

TEST_F(JournalOpening, SlowSecondClickStartsOver) {
    Click();
    // With Click's two frames this makes about 0.38 s, past the limit.
    h.StepSeconds(0.35f);
    Click();
    EXPECT_FALSE(j->IsJournalOpen);
    h.StepSeconds(0.1f);
    Click();
    EXPECT_TRUE(j->IsJournalOpen) << "the late click began a new double click";
}

TEST_F(JournalOpening, RightPressOpensAtOnceAndClosingReturnsToNormalSpeed) {
    engine::Time::timeScale = 8;
    Click(1);
    EXPECT_TRUE(j->IsJournalOpen);
    j->CloseJournal();
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_FALSE(j->JournalPanel->activeSelf());
}

TEST_F(JournalOpening, EndDayButtonOnlyOnceTheClockRanOut) {
    j->OpenJournal();
    EXPECT_FALSE(j->EndDayButton->activeSelf());
    j->CloseJournal();
    Timer::Instance->TotalSecond = 0;
    j->OpenJournal();
    EXPECT_TRUE(j->EndDayButton->activeSelf());
    j->OpenSticker();
    EXPECT_TRUE(j->StickerPanel->activeSelf());
    EXPECT_FALSE(j->StatisticPanel->activeSelf());
}
