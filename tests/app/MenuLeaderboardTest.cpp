// The shipped main menu's leaderboard panel. The shipped menu holds the bot's watch button, so the
// test runs with the app linked.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/campaign/Menu.h"
#include "game/deskday/LeaderboardUI.h"
#include "game/deskday/UserInfoUI.h"
#include "game/persistence/GameData.h"
#include "support/ShippedScene.h"

using namespace game;

namespace {
// Adds nothing to the base fixture: Open, Shots and the harness h are inherited, and the class
// only gives these tests their suite name.
class ShippedAlbum : public game::testing::ShippedScene {};
}  // namespace

// The main menu's leaderboard: difficulty tabs, the normal one chosen, no rows; the tab keys switch.
TEST_F(ShippedAlbum, TheMenusLeaderboardShowsItsModesAndNoRows) {
    Open("MainMenu");
    ASSERT_NE(Menu::instance, nullptr);
    Menu::instance->OpenPanel(Menu::kLeaderboardPanel);
    h->Step(2);
    engine::GameObject* tabs = h->Find("Menu Canvas/Leaderboard/Card/Tabs");
    ASSERT_NE(tabs, nullptr);
    // Joins the indices of all tabs whose Lit child is active, so one string tells both which tabs
    // are lit and how many: "2" means mode 2 alone, while "13" would mean two lit at once.
    auto lit = [&] {
        std::string on;
        for (int i = 0; i < 4; ++i)
            if (tabs->FindChild("Mode " + std::to_string(i) + "/Lit")->activeSelf()) on += std::to_string(i);
        return on;
    };
    EXPECT_EQ(lit(), "2");
    EXPECT_TRUE(h->Find("Menu Canvas/Leaderboard/Card/List/Rows")->transform().children().empty());
    EXPECT_TRUE(h->Find("Menu Canvas/Leaderboard/Card/List/Empty")->activeSelf()) << "an empty list says so";
    if (Shots()) {
        engine::RenderSystem::RenderFrame();
        engine::Engine::SaveScreenshot("/tmp/leaderboard.png");
    }
    // The two checks below hold together: one character means exactly one lit tab, and a value
    // other than "2" means the selection really moved.
    Menu::instance->OnTabChange("right");
    h->Step(2);
    EXPECT_EQ(lit().size(), 1u) << "a tab press selects exactly its own mode";
    EXPECT_NE(lit(), "2");
}

// A scored campaign shows under the difficulty it is played on, and only there.
TEST_F(ShippedAlbum, TheLeaderboardShowsTheSavedCampaignsScore) {
    Open("MainMenu");
    ASSERT_NE(Menu::instance, nullptr);
    GameData g;
    g.Day = 4;
    g.Score = 1620;
    // The record and its difficulty are stored before the panel opens, so they are already in
    // place when the list is filled.
    engine::PlayerPrefs::SetString("GAMEDATA", g.ToJson());
    engine::PlayerPrefs::SetInt("Difficulty", 2);
    Menu::instance->OpenPanel(Menu::kLeaderboardPanel);
    h->Step(2);
    engine::GameObject* rows = h->Find("Menu Canvas/Leaderboard/Card/List/Rows");
    // Expected to be inactive while a row exists, so it is taken from its parent and kept for the
    // second check after the switch.
    engine::GameObject* empty = h->Find("Menu Canvas/Leaderboard/Card/List")->FindChild("Empty");
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(rows->transform().children().size(), 1u);
    auto* row = rows->transform().children()[0]->GetComponent<UserInfoUI>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->rankText->text, "#1");
    // The score 1620 is shown with a thousands separator.
    EXPECT_EQ(row->scoreText->text, "1,620");
    EXPECT_FALSE(row->userNameText->text.empty());
    EXPECT_FALSE(empty->activeSelf());
    if (Shots()) {
        engine::RenderSystem::RenderFrame();
        engine::Engine::SaveScreenshot("/tmp/leaderboard_scored.png");
    }
    // Asks the list for mode 1 directly, without the tabs; the stored difficulty stays 2, so the
    // row must go.
    h->Find("Menu Canvas/Leaderboard")->GetComponent<LeaderboardUI>()->UpdateLeaderboard(1);
    h->Step(2);
    EXPECT_TRUE(rows->transform().children().empty()) << "another difficulty has no score yet";
    EXPECT_TRUE(empty->activeSelf());
}
