// The ad bridge: each ad is one host method by name, the alternating ad, the rewarded video's report,
// the publisher's single objects, and the buttons and panels that ask for ads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "game/publisher/ADSS.h"
#include "game/publisher/MyHelper.h"
#include "game/publisher/ShowAD.h"
#include "support/PublisherFixture.h"

using namespace game;
using Methods = std::vector<std::string>;

namespace {

class AdBridge : public testing_support::PublisherTest {
  protected:
    void SetUp() override {
        PublisherTest::SetUp();
        h->LoadScene(R"({"objects": []})");
    }
};

}  // namespace

TEST_F(AdBridge, EachAdIsOneHostMethodWithNoArguments) {
    struct Case {
        void (ADSS::*call)();
        const char* method;
    };
    const Case cases[] = {{&ADSS::ShowCustomAd, "ShowAD_YS"},
                          {&ADSS::ShowAD_JL, "ShowAD_JL"},
                          {&ADSS::ShowRewardVideoAd, "ShowAD_JL"},
                          {&ADSS::ShowJlVideo, "ShowJLVideo"},
                          {&ADSS::ShowYSAndBander, "ShowYSAndBander"},
                          {&ADSS::ShowAD_Panel, "ShowAD_Panel"},
                          {&ADSS::StartGame, "StartGame"},
                          {&ADSS::GameExit, "GameExit"},
                          {&ADSS::CleanPackageData, "CleanPackageData"}};
    for (const Case& c : cases) {
        host->calls.clear();
        (ADSS::Ins()->*c.call)();
        EXPECT_EQ(host->Methods(), Methods{c.method});
        EXPECT_TRUE(host->calls.back().args.empty()) << c.method;
    }
}

// Native ad first, then video, in turn for the whole process.
TEST_F(AdBridge, TheAlternatingAdStartsWithTheNativeAd) {
    for (int i = 0; i < 4; ++i) ADSS::Ins()->ShowDiffrentAD();
    EXPECT_EQ(host->Methods(), (Methods{"ShowAD_YS", "ShowJLVideo", "ShowAD_YS", "ShowJLVideo"}));
}

// One object of each, named for the host's answers, kept across scenes.
TEST_F(AdBridge, ThePublishersObjectsAreSingleNamedAndSurviveScenes) {
    ADSS* ads = ADSS::Ins();
    EXPECT_EQ(ADSS::Ins(), ads);
    EXPECT_EQ(ads->gameObject().name, "ADSS");
    h->LoadScene(R"({"objects": []})", "Other");
    EXPECT_EQ(ADSS::Ins(), ads);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<ADSS>().size(), 1u);
}

// The host's report runs the stored reward on each report, until another reward replaces it; a
// report with none stored does nothing.
TEST_F(AdBridge, EveryVideoReportRunsTheStoredReward) {
    engine::Host::SendMessage("ADSS", "RVCallBack", "");
    ADSS::Ins();
    Answer();
    int first = 0, second = 0;
    ADSS::Ins()->rewardCallback = [&] { ++first; };
    for (int i = 0; i < 2; ++i) engine::Host::SendMessage("ADSS", "RVCallBack", "");
    Answer();
    EXPECT_EQ(first, 2);
    ADSS::Ins()->rewardCallback = [&] { ++second; };
    engine::Host::SendMessage("ADSS", "RVCallBack", "");
    Answer();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
}

TEST_F(AdBridge, WithoutAHostAdsAreSilent) {
    engine::Host::Install(nullptr);
    ADSS::Ins()->ShowDiffrentAD();
    ADSS::Ins()->ShowCustomAd();
    Answer();
    EXPECT_EQ(ADSS::ADTypeNum, 1) << "the turn still moves on";
}

TEST_F(AdBridge, FindChildLooksAtEachLevelBeforeGoingDeeper) {
    h->LoadScene(R"({"objects": [{"name": "Root", "children": [
        {"name": "A", "children": [{"name": "Deep", "children": [{"name": "X", "components": [{"type": "Canvas"}]}]}]},
        {"name": "X", "active": false},
        {"name": "B", "children": [{"name": "Y"}]}]}]})");
    const engine::Transform& root = h->Find("Root")->transform();
    EXPECT_EQ(MyHelper::FindChild(root, "X"), h->Find("Root")->FindChild("X"))
        << "the direct child, hidden or not";
    EXPECT_EQ(MyHelper::FindChild(root, "Y"), h->Find("Root/B/Y"));
    EXPECT_EQ(MyHelper::FindChild(root, "Root"), nullptr) << "descendants only";
    EXPECT_EQ(MyHelper::FindChild(root, "Z"), nullptr);
}

// A panel with ShowAD asks for its ads each time it shows; buttons under showYSAd, hidden ones too,
// each ask for a native ad.
TEST_F(AdBridge, PanelsAndButtonsAskForTheirAds) {
    h->LoadScene(R"({"objects": [
      {"name": "Native", "active": false, "components": [{"type": "ShowAD", "isEnableShow": true}]},
      {"name": "Turns", "active": false, "components": [{"type": "ShowAD", "isDiffrentShow": true}]},
      {"name": "Bar", "components": [{"type": "showYSAd"}], "children": [
        {"name": "Shown", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"},
                                                          {"type": "Button"}]}]}]})");
    h->Step();
    host->calls.clear();
    engine::GameObject* native = engine::SceneManager::Objects()[0];
    engine::GameObject* turns = engine::SceneManager::Objects()[1];
    native->SetActive(true);
    turns->SetActive(true);
    turns->SetActive(false);
    turns->SetActive(true);
    EXPECT_EQ(host->Methods(), (Methods{"ShowAD_YS", "ShowAD_YS", "ShowJLVideo"}));
    host->calls.clear();
    h->Find("Bar/Shown")->GetComponent<engine::Button>()->Press();
    h->Find("Bar")->FindChild("Hidden")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(host->Methods(), (Methods{"ShowAD_YS", "ShowAD_YS"}));
}

// The coin video pays 10 coins on each report.
TEST_F(AdBridge, TheCoinVideoPaysOnEachReport) {
    engine::PlayerPrefs::SetInt("Coin", 5);
    h->LoadScene(R"({"objects": [{"name": "Shop", "components": [{"type": "ShowAD"}]}]})");
    h->Find("Shop")->SendMessage("Shoujinbi");
    EXPECT_EQ(host->Methods(), Methods{"ShowAD_JL"});
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coin"), 5) << "not before the video is watched";
    for (int i = 0; i < 2; ++i) engine::Host::SendMessage("ADSS", "RVCallBack", "");
    Answer();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coin"), 25);
}
