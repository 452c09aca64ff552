// The shipped main menu's leaderboard panel. The shipped menu holds the bot's watch button, so the
// test runs with the app linked.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "game/campaign/Menu.h"
#include "support/ShippedScene.h"

using namespace game;

namespace {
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
    auto lit = [&] {
        std::string on;
        for (int i = 0; i < 4; ++i)
            if (tabs->FindChild("Mode " + std::to_string(i) + "/Lit")->activeSelf()) on += std::to_string(i);
        return on;
    };
    EXPECT_EQ(lit(), "2");
    EXPECT_TRUE(h->Find("Menu Canvas/Leaderboard/Card/List/Rows")->transform().children().empty());
    if (Shots()) {
        engine::RenderSystem::RenderFrame();
        engine::Engine::SaveScreenshot("/tmp/leaderboard.png");
    }
    Menu::instance->OnTabChange("right");
    h->Step(2);
    EXPECT_EQ(lit().size(), 1u) << "a tab press selects exactly its own mode";
    EXPECT_NE(lit(), "2");
}
