#include <gtest/gtest.h>

#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "game/campaign/GiveUp.h"
#include "game/campaign/LevelManager.h"
#include "game/campaign/Menu.h"
#include "support/Harness.h"
#include "../persistence/TempDataFolder.h"

using namespace game;
using engine::PlayerPrefs;
using testing_support::Harness;

namespace {

// Counts how often a button or event reached it.
class Counter : public engine::Behaviour {
public:
    int hits = 0;
    void Hit() { ++hits; }
    static void Describe(engine::Fields<Counter>& f) { f.Method("Hit", &Counter::Hit); }
};
CLAIMDESK_COMPONENT(Counter);

std::string MenuScene() {
    std::string tabs;
    for (int i = 0; i < 3; ++i)
        tabs += R"({"name": "Tab )" + std::to_string(i) +
                R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Probe", "method": "Hit"}]}]},)";
    tabs.pop_back();
    return R"({"objects": [
      {"name": "Probe", "components": [{"type": "Counter"}]},
      {"name": "Menu Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
        {"type": "Menu", "Screens": ["Menu Canvas/P0", "Menu Canvas/P1", "Menu Canvas/P2", "Menu Canvas/P3",
                                     "Menu Canvas/P4", "Menu Canvas/P5", "Menu Canvas/P6", "Menu Canvas/P7"],
         "SettingsTabs": ["Menu Canvas/P3/Tab 0", "Menu Canvas/P3/Tab 1", "Menu Canvas/P3/Tab 2"]},
        {"type": "LevelManager"}],
       "children": [{"name": "P0"}, {"name": "P1"}, {"name": "P2"},
                    {"name": "P3", "components": [{"type": "RectTransform"}], "children": [)" +
           tabs + R"(]},
                    {"name": "P4"}, {"name": "P5"}, {"name": "P6"}, {"name": "P7"},
                    {"name": "Hold", "components": [{"type": "RectTransform"}, {"type": "Image"},
                      {"type": "GiveUp", "seconds": 1, "onPressedOverSeconds": [{"target": "Probe", "method": "Hit"}]}]}]}
    ]})";
}

class MenuFlow : public game::testing::TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        h = std::make_unique<Harness>();
        h->LoadScene(MenuScene());
        h->Step();
        menu = Menu::instance;
    }
    void TearDown() override {
        h.reset();
        engine::Time::timeScale = 1;
        TempDataFolder::TearDown();
    }
    std::unique_ptr<Harness> h;
    Menu* menu = nullptr;
};

}  // namespace

TEST_F(MenuFlow, BootOpensTheMainPanelOnly) {
    EXPECT_EQ(menu->activePanel, 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(menu->Screens[i]->activeSelf(), i == 0) << i;
}

TEST_F(MenuFlow, TabsWrapOnlyOnTabbedPanels) {
    menu->activeSettingsTab = 0;
    menu->OnTabChange("left");
    EXPECT_EQ(menu->activeSettingsTab, 0) << "outside panels 3 and 7 tabs do nothing";
    menu->OpenPanel(3);
    menu->OnTabChange("left");
    EXPECT_EQ(menu->activeSettingsTab, 2) << "left from the first selects the last";
    menu->OnTabChange("right");
    EXPECT_EQ(menu->activeSettingsTab, 0) << "right from the last selects the first";
}

TEST_F(MenuFlow, NewGameOnADifficultyStartsAFreshCampaign) {
    PlayerPrefs::SetInt("LoadGame", 2);
    menu->NewGame();
    EXPECT_EQ(menu->activePanel, 6);
    EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), 0);
    menu->SelectDifficulty(3);
    EXPECT_EQ(menu->activePanel, 5);
    EXPECT_EQ(PlayerPrefs::GetInt("Difficulty"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), 0);
}

TEST_F(MenuFlow, ContinueKeepsALateClock) {
    PlayerPrefs::SetInt("LoadGame", 2);
    menu->Continue();
    EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), 2);
    PlayerPrefs::SetInt("LoadGame", 0);
    menu->Continue();
    EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), 1);
}

TEST_F(MenuFlow, GiveUpFiresOnlyAfterAFullHold) {
    auto* hold = engine::GameObject::FindObjectOfType<GiveUp>();
    auto* probe = engine::GameObject::FindObjectOfType<Counter>();
    engine::Time::timeScale = 0;
    hold->OnPointerDown({});
    EXPECT_EQ(engine::Time::timeScale, 1) << "the hold runs on game time";
    h->StepSeconds(0.9f);
    hold->OnPointerUp({});
    EXPECT_EQ(probe->hits, 0);
    EXPECT_EQ(engine::Time::timeScale, 0) << "released early: the desk stays paused";
    hold->OnPointerDown({});
    h->StepSeconds(1.1f);
    EXPECT_EQ(probe->hits, 1);
    h->StepSeconds(1);
    EXPECT_EQ(probe->hits, 1) << "once";
}

TEST(MenuMath, ParallaxAndExperience) {
    engine::Vec2 off = Menu::ParallaxOffset({1920, 540}, 1920, 1080);
    EXPECT_FLOAT_EQ(off.x, 12);
    EXPECT_FLOAT_EQ(off.y, 0);
    EXPECT_FLOAT_EQ(Menu::ParallaxOffset({100000, -100000}, 1920, 1080).x, 108) << "clamped to a tenth of the height";
    EXPECT_EQ(LevelManager::CalculateExp(1), 0);
    EXPECT_EQ(LevelManager::CalculateLevel(0), 1);
    EXPECT_EQ(LevelManager::CalculateLevel(LevelManager::CalculateExp(5)), 5);
}
