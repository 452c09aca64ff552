// The timed tip pop-up with its texts, and the start screen with its privacy panel.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/UI.h"
#include "game/publisher/DingshiQi.h"
#include "game/publisher/Splansh2024.h"
#include "game/publisher/UiTangChuang.h"
#include "support/PublisherFixture.h"

using namespace game;

namespace {

class TipTimer : public testing_support::PublisherTest {
  protected:
    void SetUp() override {
        PublisherTest::SetUp();
        h->LoadScene(R"({"objects": [
          {"name": "Timer", "components": [{"type": "DingshiQi", "game": "Pop"}]},
          {"name": "Pop", "active": false, "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
           "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"},
             {"type": "UiTangChuang", "vs": ["t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7"]}]}]}]})");
        h->Step();
    }
    engine::GameObject* Pop() const { return engine::SceneManager::Objects()[1]; }
    std::string Shown() const { return Pop()->FindChild("Text")->GetComponent<engine::Text>()->text; }
};

const char* kSplash = R"({"objects": [
  {"name": "Splash", "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "Splansh2024"}],
   "children": [{"name": "Card", "children": [{"name": "policy", "active": false}]}]}]})";

class Splash : public testing_support::PublisherTest {
  protected:
    // By name: the splash starts the region lookups, whose object survives scene loads beside it.
    engine::GameObject* Root() const {
        for (engine::GameObject* o : engine::SceneManager::Objects())
            if (o->name == "Splash" && !o->IsDestroying()) return o;
        return nullptr;
    }
    bool PolicyShown() const { return Root()->FindChild("Card/policy")->activeSelf(); }
};

}  // namespace

// More than 45 s of game time: the pop-up, its next text and a native ad; a stopped clock stops it.
TEST_F(TipTimer, EveryFortyFiveSecondsOfGameTimeTheNextTip) {
    h->StepSeconds(44.9f);
    EXPECT_FALSE(Pop()->activeSelf());
    EXPECT_EQ(host->Count("ShowAD_YS"), 0);
    h->StepSeconds(0.2f);
    EXPECT_TRUE(Pop()->activeSelf());
    EXPECT_EQ(Shown(), "t1");
    EXPECT_EQ(host->Count("ShowAD_YS"), 1);
    Pop()->SetActive(false);
    engine::Time::timeScale = 0;
    h->StepSeconds(100);
    EXPECT_FALSE(Pop()->activeSelf()) << "game time only";
    engine::Time::timeScale = 1;
    h->StepSeconds(45.1f);
    EXPECT_EQ(Shown(), "t2");
}

// After the last of the eight texts the first comes again.
TEST_F(TipTimer, AfterTheEighthTextTheFirstComesAgain) {
    auto* tip = Pop()->FindChild("Text")->GetComponent<UiTangChuang>();
    std::string seen;
    for (int i = 0; i < 9; ++i) {
        tip->NextTxt();
        seen += Shown().substr(1);
    }
    EXPECT_EQ(seen, "123456701");
}

// The first start: the privacy panel 3 s later, with the log lines; the log stays on where the
// host keeps it (the desktop) and goes off where the host silences it.
TEST_F(Splash, TheFirstStartShowsThePrivacyPanelAfterThreeSeconds) {
    for (bool silences : {false, true}) {
        SCOPED_TRACE(silences ? "a store host" : "a desktop host");
        TearDown();
        SetUp();
        host->silencesLog = silences;
        engine::LogCapture log;
        h->LoadScene(kSplash);
        h->StepSeconds(2.9f);
        EXPECT_FALSE(PolicyShown());
        h->StepSeconds(0.2f);
        EXPECT_TRUE(PolicyShown());
        EXPECT_EQ(engine::Log::Enabled(), !silences);
        EXPECT_EQ(log.Contains("!isNoFirst") && log.Contains("policyShow"), !silences);
        EXPECT_TRUE(Splansh2024::isNoFirst);
    }
}

// Later starts in the same process hide the splash at once; the panel's button closes it.
TEST_F(Splash, LaterStartsHideItAndThePanelClosesIt) {
    h->LoadScene(kSplash);
    h->StepSeconds(3.5f);
    Root()->SendMessage("Close");
    EXPECT_FALSE(Root()->activeSelf());
    h->LoadScene(kSplash, "Again");
    h->Step();
    EXPECT_FALSE(Root()->activeSelf());
    h->StepSeconds(4);
    EXPECT_FALSE(PolicyShown());
}
