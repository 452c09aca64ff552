/*
 * Tests the main menu in a scene built from JSON text: panels, tabs, new game and continue, the
 * hold-to-give-up button, pad navigation and the publisher's reward box. The fixture loads the
 * scene and keeps the live menu; tests then call it directly or inject keys and pad events,
 * stepping frames so that the input is handled. A Counter named Probe receives the button events,
 * so its hits show whether a press or hold got through. PlayerPrefs and the time scale are shared
 * static state, so tests set the values they depend on.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <filesystem>

#include "engine/DataFolder.h"
#include "engine/Host.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "game/campaign/GiveUp.h"
#include "game/campaign/LevelManager.h"
#include "game/campaign/Menu.h"
#include "game/publisher/Publisher.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

using namespace game;
using engine::PlayerPrefs;
using testing_support::Harness;

namespace {

// Counts how often a button or event reached it.
class Counter : public engine::Behaviour {
  public:
    int hits = 0;
    void Hit() { ++hits; }
    // Publishes Hit under its name, which is what lets the scene's "method": "Hit" entries reach
    // it.
    static void Describe(engine::Fields<Counter>& f) { f.Method("Hit", &Counter::Hit); }
};
// Registers the class so that "type": "Counter" in the scene text can create it.
CLAIMDESK_COMPONENT(Counter);

// Builds the inside of a JSON array: buttons named Tab 0, Tab 1 and so on, each calling Hit on
// Probe. They stand 200 apart and are 150 wide, so three tabs lie at x 0, 200 and 400 in one row,
// which gives the d-pad a clear neighbour to the right.
std::string TabButtons(int count) {
    std::string tabs;
    for (int i = 0; i < count; ++i)
        tabs +=
            R"({"name": "Tab )" + std::to_string(i) +
            R"(", "components": [{"type": "RectTransform", "anchoredPosition": [)" + std::to_string(i * 200) +
            R"(, 0], "sizeDelta": [150, 50]}, {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Probe", "method": "Hit"}]}]},)";
    // Each entry ends in a comma and JSON allows none after the last. This needs a count of at
    // least 1, as an empty string has nothing to remove.
    tabs.pop_back();
    return tabs;
}

// The position in Screens is the panel number, so P3 and P7 have to stay fourth and eighth for the
// tab tests. Tab names repeat in both panels, so lookups need the whole path. Hold sits beside the
// panels and not in one, and its 1 second is the limit that the hold tests step around.
std::string MenuScene() {
    std::string tabs = TabButtons(3);
    return R"({"objects": [
      {"name": "Probe", "components": [{"type": "Counter"}]},
      {"name": "Menu Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
        {"type": "Menu", "Screens": ["Menu Canvas/P0", "Menu Canvas/P1", "Menu Canvas/P2", "Menu Canvas/P3",
                                     "Menu Canvas/P4", "Menu Canvas/P5", "Menu Canvas/P6", "Menu Canvas/P7"],
         "SettingsTabs": ["Menu Canvas/P3/Tab 0", "Menu Canvas/P3/Tab 1", "Menu Canvas/P3/Tab 2"],
         "GlossaryTabs": ["Menu Canvas/P7/Tab 0", "Menu Canvas/P7/Tab 1", "Menu Canvas/P7/Tab 2",
                          "Menu Canvas/P7/Tab 3"]},
        {"type": "LevelManager"}],
       "children": [{"name": "P0"}, {"name": "P1"}, {"name": "P2"},
                    {"name": "P3", "components": [{"type": "RectTransform"}], "children": [)" +
           tabs + R"(]},
                    {"name": "P4"}, {"name": "P5"}, {"name": "P6"},
                    {"name": "P7", "components": [{"type": "RectTransform"}], "children": [)" +
           TabButtons(4) + R"(]},
                    {"name": "Hold", "components": [{"type": "RectTransform"}, {"type": "Image"},
                      {"type": "GiveUp", "seconds": 1, "onPressedOverSeconds": [{"target": "Probe", "method": "Hit"}]},
                      {"type": "Selectable", "transition": "None"}]}]}
    ]})";
}

class MenuFlow : public game::testing::TempDataFolder {
  protected:
    // The frame stepped after loading lets the menu start up before any test looks at it.
    void SetUp() override {
        TempDataFolder::SetUp();
        h = std::make_unique<Harness>();
        h->LoadScene(MenuScene());
        h->Step();
        menu = Menu::instance;
    }
    // The hold tests leave the time scale at 0 or 1 depending on how they end; it is static, so it
    // is put back to 1 for whichever test comes next.
    void TearDown() override {
        h.reset();
        engine::Time::timeScale = 1;
        TempDataFolder::TearDown();
    }
    std::unique_ptr<Harness> h;
    // Belongs to the scene loaded in SetUp. A test that loads another scene has to go through
    // Menu::instance instead.
    Menu* menu = nullptr;
};

}  // namespace

TEST_F(MenuFlow, BootOpensTheMainPanelOnly) {
    EXPECT_EQ(menu->activePanel, 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(menu->Screens[i]->activeSelf(), i == 0) << i;
}

// Settings has three tabs, so left from 0 gives 2 and right from 2 gives 0. The first call is made
// on panel 0 and must leave the index alone.
TEST_F(MenuFlow, TabsWrapOnlyOnTabbedPanels) {
    menu->activeSettingsTab = 0;
    menu->OnTabChange("left");
    EXPECT_EQ(menu->activeSettingsTab, 0) << "outside panels 3 and 7 tabs do nothing";
    menu->OpenPanel(3);
    menu->OnTabChange("left");
    EXPECT_EQ(menu->activeSettingsTab, 2) << "left from the first selects the last";
    menu->OnTabChange("right");
    EXPECT_EQ(menu->activeSettingsTab, 0) << "right from the last selects the first";
    menu->OpenPanel(7);
    menu->OnTabChange("right");
    EXPECT_EQ(menu->activeGlossaryTab, 3) << "the leaderboard opens on mode 2, so right selects mode 3";
}

// LoadGame is already cleared when the difficulty panel opens, before a difficulty is chosen, and
// choosing one must not set it again.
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

// Continue raises LoadGame from 0 to 1 but must not lower a 2, or the late clock would be lost.
TEST_F(MenuFlow, ContinueKeepsALateClock) {
    PlayerPrefs::SetInt("LoadGame", 2);
    menu->Continue();
    EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), 2);
    PlayerPrefs::SetInt("LoadGame", 0);
    menu->Continue();
    EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), 1);
}

// Holds of 0.9 and 1.1 seconds fall on either side of the 1 second limit. The time scale starts at
// 0 as on a paused desk, so pressing has to start the clock for the hold to advance, and an early
// release has to stop it again.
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
    // The pointer is still down here, so the further second shows that one hold fires a single
    // time however long it lasts.
    h->StepSeconds(1);
    EXPECT_EQ(probe->hits, 1) << "once";
}

TEST_F(MenuFlow, AFocusedGiveUpIsHeldWithEnterOrThePadAndAFinishedHoldLeavesTheClockRunning) {
    auto* hold = engine::GameObject::FindObjectOfType<GiveUp>();
    auto* probe = engine::GameObject::FindObjectOfType<Counter>();
    // Enter and the south button act on whatever has the focus, so without this neither would
    // reach the hold.
    engine::EventSystem::SetSelected(&hold->gameObject());
    engine::Time::timeScale = 0;
    h->KeyDown(SDLK_RETURN);
    h->StepSeconds(0.9f);
    h->KeyUp(SDLK_RETURN);
    h->Step();
    EXPECT_EQ(probe->hits, 0);
    EXPECT_EQ(engine::Time::timeScale, 0) << "released early";
    engine::Input::Inject(engine::InputEvent::MakeControllerAdded(1, "Pad", engine::GamepadKind::Xbox));
    engine::Input::Inject(engine::InputEvent::MakeControllerButton(1, engine::GamepadButton::South, true));
    h->StepSeconds(1.2f);
    EXPECT_EQ(probe->hits, 1);
    engine::Input::Inject(engine::InputEvent::MakeControllerButton(1, engine::GamepadButton::South, false));
    // The release is handled while frames run, and only then would a wrong return to pause show
    // up.
    h->Step(2);
    EXPECT_EQ(engine::Time::timeScale, 1) << "after the event the game may be leaving on a timer: no pause";
    // The pointer's release after a finished hold is no different.
    hold->OnPointerDown({});
    h->StepSeconds(1.1f);
    hold->OnPointerUp({});
    EXPECT_EQ(probe->hits, 2);
    EXPECT_EQ(engine::Time::timeScale, 1);
    // Takes the pad away again, since the input system is static and another test adds a pad under
    // the same number.
    engine::Input::Inject(engine::InputEvent::MakeControllerRemoved(1));
    h->Step();
}

// The menu on a pad: the d-pad moves the focus (repeating while held), the south button presses the focused
// widget, the shoulders switch tabs.
TEST_F(MenuFlow, APadMovesTheFocusPressesAndSwitchesTabs) {
    using engine::GamepadButton;
    // Only queues a change of the button; it takes effect in the next Step. A press therefore
    // needs down, Step, up, Step.
    auto pad = [&](GamepadButton b, bool down) {
        engine::Input::Inject(engine::InputEvent::MakeControllerButton(1, b, down));
    };
    // Gives "none" when nothing has the focus, so a lost focus shows as a readable mismatch and
    // not as a null access.
    auto selected = [] {
        auto* o = engine::EventSystem::currentSelected();
        return o ? o->name : std::string("none");
    };
    auto* probe = engine::GameObject::FindObjectOfType<Counter>();
    engine::Input::Inject(engine::InputEvent::MakeControllerAdded(1, "Pad", engine::GamepadKind::Xbox));
    // Panel 3 has to be open because its tabs are the focus targets and the shoulders switch tabs
    // only on tabbed panels.
    menu->OpenPanel(3);
    engine::EventSystem::SetSelected(h->Find("Menu Canvas/P3/Tab 0"));
    h->Step();
    pad(GamepadButton::DpadRight, true);
    h->Step();
    EXPECT_EQ(selected(), "Tab 1") << "the first move at once";
    // The two waits add up to kNavDelay + 0.05 seconds: the first ends just short of the delay and
    // the second just past it.
    h->StepSeconds(Menu::kNavDelay - 0.1f);
    EXPECT_EQ(selected(), "Tab 1") << "no repeat before the delay";
    h->StepSeconds(0.15f);
    EXPECT_EQ(selected(), "Tab 2") << "holding repeats";
    pad(GamepadButton::DpadRight, false);
    h->Step();
    // Compares with the count before the press, so the check does not depend on what the moves
    // above may have triggered.
    int before = probe->hits;
    pad(GamepadButton::South, true);
    h->Step();
    pad(GamepadButton::South, false);
    h->Step();
    EXPECT_EQ(probe->hits, before + 1) << "south presses the focused tab";
    // Sets a known start for the wrap: left from 0 gives 2, then right from 2 gives 0.
    menu->activeSettingsTab = 0;
    pad(GamepadButton::LeftShoulder, true);
    h->Step();
    pad(GamepadButton::LeftShoulder, false);
    h->Step();
    EXPECT_EQ(menu->activeSettingsTab, 2) << "the left shoulder wraps to the last tab";
    pad(GamepadButton::RightShoulder, true);
    h->Step();
    pad(GamepadButton::RightShoulder, false);
    h->Step();
    EXPECT_EQ(menu->activeSettingsTab, 0);
    engine::Input::Inject(engine::InputEvent::MakeControllerRemoved(1));
    h->Step();
}

// A pointer 960 to the right of the centre at mid-height shifts the view by 12 across and 0 down.
// Far outside the screen the shift stops at 1080 / 10 = 108. For levels, the exact experience of
// level 5 must already count as level 5, so the two functions agree at the boundary.
TEST(MenuMath, ParallaxAndExperience) {
    engine::Vec2 off = Menu::ParallaxOffset({1920, 540}, 1920, 1080);
    EXPECT_FLOAT_EQ(off.x, 12);
    EXPECT_FLOAT_EQ(off.y, 0);
    EXPECT_FLOAT_EQ(Menu::ParallaxOffset({100000, -100000}, 1920, 1080).x, 108)
        << "clamped to a tenth of the height";
    EXPECT_EQ(LevelManager::CalculateExp(1), 0);
    EXPECT_EQ(LevelManager::CalculateLevel(0), 1);
    EXPECT_EQ(LevelManager::CalculateLevel(LevelManager::CalculateExp(5)), 5);
}

// Behind the publisher's host a new campaign waits for the reward box: nothing changes until the host
// reports the box closed, then the difficulty panel opens and the host hears that the game started.
TEST_F(MenuFlow, ANewGameBehindTheRewardBoxWaitsForTheBoxToClose) {
    // The test keeps its own pointer to the host so that it can read the recorded calls. The host
    // is global, so the one it replaces is kept and installed again at the end.
    auto host = std::make_shared<engine::RecordingHost>();
    auto previous = engine::Host::Install(host);
    PlayerPrefs::SetInt("LoadGame", 2);
    menu->ShowBaoxiangNew();
    EXPECT_EQ(menu->activePanel, Menu::kMainPanel);
    EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), 2);
    // Plays the host's part by reporting the box closed; the checks before and after it separate
    // what asking for the box does from what closing it does.
    Publisher::RewardBoxClosed();
    EXPECT_EQ(menu->activePanel, Menu::kDifficultyPanel);
    EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), 0);
    // The count is asserted first because the next lines index into the calls. Their order matters
    // too: the box is requested before the start is reported.
    ASSERT_EQ(host->calls.size(), 2u);
    EXPECT_EQ(host->calls[0].method, "BaoXiangFunAPK");
    EXPECT_EQ(host->calls[1].method, "StartGame");
    engine::Host::Install(previous);
}

// Continue shows exactly when there is a campaign to continue: one started and not reset (the marker)
// whose record can be read, from the store or, when that copy is damaged, from its backup.
TEST_F(MenuFlow, ContinueShowsExactlyWhenACampaignCanBeContinued) {
    const std::string scene = R"({"objects": [{"name": "Menu Canvas", "components": [{"type": "Canvas"},
      {"type": "RectTransform"}, {"type": "Menu", "Screens": ["Menu Canvas/P0"],
       "ContinueButton": "Menu Canvas/Continue"}], "children": [{"name": "P0"}, {"name": "Continue"}]}]})";
    // The marker counts even with an empty list inside. The bad record is cut off in the middle of
    // a key, so it cannot be parsed though it begins like the good one.
    const std::string marker = R"({"YourSettlerIds":[]})", good = R"({"Day":4})", bad = R"({"Day":4,"Mo)";
    // The three strings become DATA, the GAMEDATA held in the backup and the GAMEDATA in the
    // store.
    struct Case {
        const char* what;
        std::string data, backupRecord, record;
        bool shown;
    } cases[] = {
        {"nothing stored", "", "", "", false},
        {"marker without a record", marker, "", "", false},
        {"record after a reset", "", "", good, false},
        {"a saved campaign", marker, "", good, true},
        {"damaged record, good backup", marker, good, bad, true},
        {"damaged record, no backup", marker, "", bad, false},
    };
    for (const Case& c : cases) {
        // The backup is a file of its own, so it is removed separately, and after DeleteAll, so
        // that no readable record from the previous case can make the button appear.
        PlayerPrefs::DeleteAll();
        std::filesystem::remove(engine::DataFolder::FilePath(PlayerPrefs::kBackupName));
        if (!c.backupRecord.empty()) {
            PlayerPrefs::SetString("GAMEDATA", c.backupRecord);
            PlayerPrefs::SetString("other", "x");  // rotates it into the backup
        }
        // The record under test is written last. A further write after it would rotate it into the
        // backup, as "other" does above, and the good copy would be gone.
        PlayerPrefs::SetString("DATA", c.data);
        PlayerPrefs::SetString("GAMEDATA", c.record);
        // The store has to be complete before this, because the button's state is checked on a
        // menu that starts up with the stored data.
        h->LoadScene(scene);
        h->Step();
        ASSERT_NE(Menu::instance, nullptr);
        engine::GameObject* button = Menu::instance->ContinueButton.get();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->activeSelf(), c.shown) << c.what;
    }
}
