// The reward box before a new game: shown or skipped by the host's switch, five taps to open it, the
// action 0.2 s after the fifth tap and exactly once, however the video's report comes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL_keycode.h>

#include "engine/Button.h"
#include "engine/EventSystem.h"
#include "engine/Log.h"
#include "engine/Slider.h"
#include "game/publisher/MiApkBapXiang.h"
#include "game/publisher/MyHelper.h"
#include "game/publisher/OvtraEventByAndMgr.h"
#include "support/PublisherFixture.h"

using namespace game;

namespace {

class RewardBox : public testing_support::PublisherTest {
  protected:
    void SetUp() override {
        PublisherTest::SetUp();
        h->LoadScene(R"({"objects": []})");
    }
    // The switch answered as the host would, then the box asked for.
    void Gate(const char* answer) {
        host->answers["SetOvtraEvent"] = answer;
        OvtraEventByAndMgr::Ins();
        MyHelper::BaoXiangFunAPK([this] { ++runs; });
        h->Step();
    }
    engine::GameObject* Box() const { return engine::GameObject::Find("APKBaoXiangHOR"); }
    MiApkBapXiang* Kept() const { return Box() ? Box()->GetComponent<MiApkBapXiang>() : nullptr; }
    float Bar() const { return Box()->GetComponentInChildren<engine::Slider>()->value; }
    void Tap(int times) {
        for (int i = 0; i < times; ++i)
            Box()->FindChild("Card/点击")->GetComponent<engine::Button>()->Press();
    }
    int runs = 0;
};

}  // namespace

// "-1" opens the gate, in the very frame the switch is first asked; any other answer, or no host at
// all, puts the box before the action.
TEST_F(RewardBox, TheHostsSwitchShowsOrSkipsTheBox) {
    struct Case {
        const char* answer;  // nullptr: no host
        bool boxShown;
    };
    for (const Case c :
         {Case{"-1", false}, Case{"0", true}, Case{"1", true}, Case{"", true}, Case{nullptr, true}}) {
        SCOPED_TRACE(c.answer ? c.answer : "no host");
        TearDown();
        SetUp();
        runs = 0;
        if (!c.answer) engine::Host::Install(nullptr);
        Gate(c.answer ? c.answer : "-1");
        EXPECT_EQ(Box() != nullptr, c.boxShown);
        EXPECT_EQ(runs, c.boxShown ? 0 : 1);
    }
}

// Four taps only move the bar; the fifth asks for a video, and the action runs 0.2 s later, once,
// with a late report of the video changing nothing.
TEST_F(RewardBox, TheFifthTapOpensTheBoxAfterAFifthOfASecond) {
    Gate("0");
    ASSERT_TRUE(Box());
    const float before = Bar();
    Tap(4);
    EXPECT_NEAR(Bar(), before + 4 * MiApkBapXiang::kTapGain, 1e-4);
    EXPECT_EQ(host->Count("ShowAD_JL"), 0);
    h->StepSeconds(5);
    EXPECT_TRUE(Box()) << "the box waits for the player";
    EXPECT_EQ(runs, 0);
    Tap(1);
    EXPECT_EQ(host->Count("ShowAD_JL"), 1);
    h->StepSeconds(0.15f);
    EXPECT_EQ(runs, 0);
    h->StepSeconds(0.1f);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Box());
    engine::Host::SendMessage("ADSS", "RVCallBack", "");
    Answer();
    EXPECT_EQ(runs, 1);
}

// The box takes the keyboard's focus: Enter taps its button, and the focus is free again once it closed.
TEST_F(RewardBox, EnterTapsTheBoxsButton) {
    Gate("0");
    for (int i = 0; i < 5; ++i) {
        h->KeyDown(SDLK_RETURN);
        h->Step();
        h->KeyUp(SDLK_RETURN);
        h->Step();
    }
    EXPECT_EQ(host->Count("ShowAD_JL"), 1);
    h->StepSeconds(0.3f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(engine::EventSystem::modalRoot(), nullptr);
}

// A report of the watched video closes the box at once; the 0.2 s close then finds it closed.
TEST_F(RewardBox, AnEarlyVideoReportClosesTheBoxOnce) {
    Gate("0");
    Tap(5);
    engine::Host::SendMessage("ADSS", "RVCallBack", "");
    Answer();
    EXPECT_EQ(runs, 1);
    h->StepSeconds(1);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Box());
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<MiApkBapXiang>(true).size(), 0u);
}

// The bar drains half its length a second, never below empty, and taps past the fifth while the box
// is closing open nothing more.
TEST_F(RewardBox, TheBarDrainsAndStopsAtEmpty) {
    Gate("0");
    Tap(3);
    const float start = Bar();
    h->StepSeconds(0.5f);
    EXPECT_NEAR(Bar(), start - 0.25f, 0.02f);
    h->StepSeconds(3);
    EXPECT_FLOAT_EQ(Bar(), 0);
    Tap(7);
    h->StepSeconds(0.5f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(host->Count("ShowAD_JL"), 2);
}

// The box outlives the scene it was opened in and still runs its action.
TEST_F(RewardBox, TheBoxSurvivesASceneChange) {
    Gate("0");
    h->LoadScene(R"({"objects": []})", "Other");
    ASSERT_TRUE(Box());
    h->Step();
    Tap(5);
    h->StepSeconds(0.5f);
    EXPECT_EQ(runs, 1);
}

// A box template that is missing cannot stand between the player and the game.
TEST_F(RewardBox, AMissingBoxTemplateLetsTheActionThrough) {
    engine::LogCapture log;
    h->WriteTemplate("APKBaoXiangHOR",
                     R"({"name": "APKBaoXiangHOR", "components": [{"type": "NoSuchThing"}]})");
    Gate("0");
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Box());
    EXPECT_TRUE(log.Contains("NoSuchThing"));
}
