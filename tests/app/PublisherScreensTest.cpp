// The shipped menu's publisher screens: the start screen with its privacy panel, and the reward box
// before a new game, shown with a host that has ads and skipped with the desktop's.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/Slider.h"
#include "game/campaign/Menu.h"
#include "game/publisher/ADSS.h"
#include "game/publisher/Splansh2024.h"
#include "support/ShippedScene.h"

using namespace game;

namespace {

class ShippedPublisher : public game::testing::ShippedScene {
  protected:
    void Start(std::shared_ptr<engine::HostBackend> host) {
        previous_ = engine::Host::Install(std::move(host));
        Splansh2024::isNoFirst = false;
        Open("MainMenu");
    }
    void TearDown() override {
        ShippedScene::TearDown();
        engine::Host::Install(previous_);
        engine::Host::DropMessages();
    }
    void Press(engine::GameObject* o) {
        ASSERT_NE(o, nullptr);
        o->GetComponent<engine::Button>()->Press();
        h->Step();
    }
    // From the main panel through the introduction's Next.
    void NewGame() {
        h->StepSeconds(3.5f);
        Press(h->Find("Splash/policy/Card/OK"));
        Press(h->Find("Menu Canvas/Main/Buttons/New Game"));
        Press(h->Find("Menu Canvas/Selection/Card/Next"));
    }
    engine::GameObject* Box() const { return h->Find("APKBaoXiangHOR"); }

  private:
    std::shared_ptr<engine::HostBackend> previous_;
};

}  // namespace

// The first start covers the menu with the start screen, the privacy panel comes 3 s later and its
// button hands the menu over; the desktop keeps its log.
TEST_F(ShippedPublisher, TheStartScreenShowsThePrivacyPanelAndGivesWay) {
    Start(std::make_shared<engine::DesktopHost>());
    engine::GameObject* splash = h->Find("Splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->FindChild("policy")->activeSelf());
    h->StepSeconds(3.2f);
    EXPECT_TRUE(splash->FindChild("policy")->activeSelf());
    EXPECT_TRUE(engine::Log::Enabled());
    Press(h->Find("Splash/policy/Card/OK"));
    EXPECT_FALSE(splash->activeSelf());
    EXPECT_EQ(Menu::instance->activePanel, Menu::kMainPanel);
}

// Enter under the start screen presses no hidden menu button; on the privacy panel it answers the
// panel, and the menu has its focus back.
TEST_F(ShippedPublisher, EnterAnswersTheStartScreenNotTheMenuBeneath) {
    Start(std::make_shared<engine::DesktopHost>());
    auto enter = [&] {
        h->KeyDown(SDLK_RETURN);
        h->Step();
        h->KeyUp(SDLK_RETURN);
        h->Step();
    };
    enter();
    EXPECT_EQ(Menu::instance->activePanel, Menu::kMainPanel);
    h->StepSeconds(3.2f);
    enter();
    EXPECT_FALSE(h->Find("Splash"));
    EXPECT_EQ(Menu::instance->activePanel, Menu::kMainPanel);
    enter();
    EXPECT_EQ(Menu::instance->activePanel, Menu::kSelectionPanel) << "the menu's focus is back on New Game";
}

// The desktop's host switches the box off: the difficulty panel follows the introduction at once.
TEST_F(ShippedPublisher, OnTheDesktopNoBoxStandsBeforeANewGame) {
    Start(std::make_shared<engine::DesktopHost>());
    NewGame();
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(Menu::instance->activePanel, Menu::kDifficultyPanel);
}

// A host with ads: the shipped box shows its bar and button, and five taps lead on to the difficulty
// panel, the host hearing of the video and of the new game.
TEST_F(ShippedPublisher, AHostWithAdsPutsTheShippedBoxFirst) {
    auto host = std::make_shared<engine::RecordingHost>();
    host->answers["SetOvtraEvent"] = "0";
    Start(host);
    NewGame();
    ASSERT_NE(Box(), nullptr);
    EXPECT_NE(Box()->GetComponentInChildren<engine::Slider>(), nullptr);
    EXPECT_EQ(Menu::instance->activePanel, Menu::kSelectionPanel);
    for (int i = 0; i < 5; ++i) Press(Box()->FindChild("Card/点击"));
    h->StepSeconds(0.3f);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(Menu::instance->activePanel, Menu::kDifficultyPanel);
    EXPECT_EQ(host->Count("ShowAD_JL"), 1);
    EXPECT_EQ(host->Count("StartGame"), 1);
}

// The menu's ad spots: the leaderboard asks for a native ad each time it opens, and each button of
// the credits asks for one when clicked.
TEST_F(ShippedPublisher, TheMenusAdSpotsAskTheHost) {
    auto host = std::make_shared<engine::RecordingHost>();
    Start(host);
    h->StepSeconds(3.5f);
    Press(h->Find("Splash/policy/Card/OK"));
    host->calls.clear();
    Menu::instance->OpenPanel(Menu::kLeaderboardPanel);
    h->Step();
    EXPECT_EQ(host->Methods(), std::vector<std::string>{"ShowAD_YS"});
    Menu::instance->OpenPanel(Menu::kCreditsPanel);
    h->Step();
    host->calls.clear();
    Press(h->Find("Menu Canvas/Credits/Card/Back"));
    EXPECT_EQ(host->Count("ShowAD_YS"), 1);
}
