/*
 * Checks the interface around the desk with simulated keys, pads, pointer and time: speed keys,
 * the timed tip, pause menus, input hints, the pad's pointer, the pointer picture, click sounds
 * and wheel scrolling. Tests load a small JSON scene into a Harness, inject input, step frames and
 * then read components or the time scale. The time scale links many of them, since tips and menus
 * work by setting it to 0 and back to 1. It is static, as are the input devices, the pinned
 * language and the installed host, so tests that change these put them back for the next one.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Host.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "game/content/Language.h"
#include "game/content/ShippedContent.h"
#include "game/content/TextIds.h"
#include "game/deskday/GameManager.h"
#include "game/persistence/Save.h"
#include "game/presentation/ControlButton.h"
#include "game/presentation/CursorToolTip.h"
#include "game/presentation/GameCanvas.h"
#include "game/presentation/GameControllers.h"
#include "game/presentation/GamepadController.h"
#include "game/presentation/PauseManager.h"
#include "game/presentation/PauseMenu.h"
#include "game/presentation/PlayerControls.h"
#include "game/presentation/ScrollRectCustom.h"
#include "game/presentation/UIAudioManager.h"
#include "game/publisher/UiTangChuang.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

using namespace game;
using testing_support::Harness;

namespace {

// The desk's interface with its pop-up, the menu canvas it hands over to, and the pause manager.
const char* kDesk = R"J({"objects": [
  {"name": "Services", "components": [{"type": "Save"}, {"type": "PauseManager"}]},
  {"name": "HUD", "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "CanvasGroup"}]},
  {"name": "Menu Canvas", "active": false, "components": [{"type": "Canvas"}, {"type": "RectTransform"}]},
  {"name": "Game Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
     {"type": "GameCanvas", "MenuCanvas": "Menu Canvas", "Controller": "HUD"}],
   "children": [{"name": "UItang", "active": false, "components": [{"type": "RectTransform"},
                   {"type": "UiTangChuang", "vs": ["one", "two"]}],
                 "children": [{"name": "Button (Legacy)", "components": [{"type": "RectTransform"}, {"type": "Image"},
                               {"type": "Button"}]}]}]}
]})J";

// Loads the desk scene for each test inside a temporary data folder. The folder is set up before
// the harness exists and torn down after it is gone, so the scene's Save component lives entirely
// within the folder's lifetime.
class Desk : public game::testing::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        h = std::make_unique<Harness>();
        h->LoadScene(kDesk);
        h->Step(2);
    }
    void TearDown() override {
        h.reset();
        engine::Time::timeScale = 1;
        TempDataFolder::TearDown();
    }
    // The keys go down in the order given and share one frame, so a chord such as Shift and Right
    // is seen as held together. A second frame after the release lets the next Press count as a
    // new one.
    void Press(std::initializer_list<engine::KeyCode> keys) {
        for (auto k : keys) h->KeyDown(k);
        h->Step();
        for (auto k : keys) h->KeyUp(k);
        h->Step();
    }
    // Goes through the canvas because the tip starts inactive, and Find on the harness gives
    // nothing for a hidden object. It therefore works only while Game Canvas itself is active.
    engine::GameObject* Tip() { return h->Find("Game Canvas")->FindChild("UItang"); }
    std::unique_ptr<Harness> h;
};

TEST_F(Desk, SpeedShortcutsDoubleHalveAndReset) {
    // Each press doubles the speed: 1, 2, 4, 8.
    for (int i = 0; i < 3; ++i) Press({SDLK_LSHIFT, SDLK_RIGHT});
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 8);
    Press({SDLK_LSHIFT, SDLK_LEFT});
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 4);
    Press({SDLK_LSHIFT, '0'});
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    Press({SDLK_RIGHT});  // without Shift the camera's key, not a speed
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
}

TEST_F(Desk, HoldingHHidesTheInterfaceUntilReleased) {
    auto* group = h->Find("HUD")->GetComponent<engine::CanvasGroup>();
    h->KeyDown('h');
    h->Step();
    // The interface is hidden through its group's alpha while the HUD object stays as it is,
    // unlike the handover to the menu, after which Find no longer returns the HUD.
    EXPECT_FLOAT_EQ(group->alpha, 0);
    h->KeyUp('h');
    h->Step();
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(Desk, CancelHandsOverToTheMenuAndPauses) {
    Press({SDLK_ESCAPE});
    EXPECT_FALSE(h->Find("Game Canvas"));  // hidden
    EXPECT_FALSE(h->Find("HUD"));
    EXPECT_TRUE(h->Find("Menu Canvas"));
    EXPECT_TRUE(PauseManager::instance->Paused);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
    // Called directly, without a frame step, so the flag and the clock must both change within the
    // call.
    PauseManager::instance->ContinueGame();
    EXPECT_FALSE(PauseManager::instance->Paused);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
}

TEST_F(Desk, ThePauseManagerStoresTheEditionsLanguage) {
    // The fallback of -1 tells a missing key apart from a stored language.
    EXPECT_EQ(Save::instance->PlayerPrefs.GetInt("Language", -1), 4);
}

TEST_F(Desk, TheTipComesEvery45SecondsOfPlayAndItsButtonRestartsTheClock) {
    // The waits stop half a second either side of the 45 second mark, which leaves room for the
    // frames already run in SetUp.
    h->StepSeconds(44.5f);
    EXPECT_FALSE(Tip()->activeSelf());
    h->StepSeconds(1);
    ASSERT_TRUE(Tip()->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
    // Longer than a whole interval, so a timer running on real time would have come round again.
    h->StepSeconds(60);  // the clock is stopped: nothing more happens
    EXPECT_TRUE(Tip()->activeSelf());
    h->Find("Game Canvas/UItang/Button (Legacy)")->GetComponent<engine::Button>()->Press();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    EXPECT_FALSE(Tip()->activeSelf());
    // The index of the tip's text starts at 0, and closing the pop-up moves it on by one.
    EXPECT_EQ(Tip()->GetComponent<UiTangChuang>()->Values, 1);
    // Twice the speed: the next tip comes after 22.5 s of real time.
    engine::Time::timeScale = 2;
    // At double speed 22 s of real time is 44 s of play, just short of the interval; one second
    // more makes 46.
    h->StepSeconds(22);
    EXPECT_FALSE(Tip()->activeSelf());
    h->StepSeconds(1);
    EXPECT_TRUE(Tip()->activeSelf());
}

// Each tip asks the host for a native ad; the next comes 45 s of play after the pop-up is closed, not
// after it opened, even when the clock was set running again while it stood open.
TEST_F(Desk, TheNextTipCountsFromTheClosingAndEachAsksForAnAd) {
    // Stands in for the real host and records the calls made to it. Install hands back the one it
    // replaces, which is put back at the end so that later tests do not talk to this recorder.
    auto host = std::make_shared<engine::RecordingHost>();
    auto previous = engine::Host::Install(host);
    h->StepSeconds(45.5f);
    ASSERT_TRUE(Tip()->activeSelf());
    GameCanvas::instance->OnSpeedZero();  // the speed button under the pop-up: the clock runs
    h->StepSeconds(60);
    EXPECT_EQ(host->Count("ShowAD_YS"), 1) << "no second tip while the first stands";
    GameCanvas::instance->CloseTip();
    // By now well over 45 s of play have passed since the tip opened. A count from the opening
    // would bring the next tip at once, so staying hidden here shows the count starts at the
    // closing.
    h->StepSeconds(44.5f);
    EXPECT_FALSE(Tip()->activeSelf());
    h->StepSeconds(1);
    EXPECT_TRUE(Tip()->activeSelf());
    // Compares the whole list of calls, so a request of another kind would fail the test as well
    // as a third ad.
    EXPECT_EQ(host->Methods(), (std::vector<std::string>{"ShowAD_YS", "ShowAD_YS"}));
    engine::Host::Install(previous);
}

TEST_F(Desk, NoTipInterruptsTheTutorial) {
    engine::GameObject* managers = engine::SceneManager::CreateObject("Managers");
    managers->AddComponent<GameManager>()->Tutorial = true;
    // Long enough for two tips if the tutorial did not hold them back.
    h->StepSeconds(100);
    EXPECT_FALSE(Tip()->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
}

// The settings' tips switch: off, no pop-up and no pause however long the day runs; on again, the
// next one comes within one interval.
TEST_F(Desk, TheTipsSwitchStopsThePopUpAndBringsItBack) {
    Save::instance->PlayerPrefs.SetInt("Tips", 0);
    // More than four intervals, so the switch must hold each time the tip falls due, not just the
    // first.
    h->StepSeconds(200);
    EXPECT_FALSE(Tip()->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    Save::instance->PlayerPrefs.SetInt("Tips", 1);
    // One full interval plus half a second is enough wherever the timer stood when the switch came
    // back on.
    h->StepSeconds(45.5f);
    EXPECT_TRUE(Tip()->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
}

// Each tip is a text of the tables in the player's language; one without a row keeps the scene's.
TEST_F(Desk, TipsFollowTheLanguage) {
    ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    // Fixes the language for the steps that follow, whatever the saved setting says. The pin is
    // not part of the scene, so the last line clears it.
    PinRunLanguage(0);
    auto* tip = Tip()->GetComponent<UiTangChuang>();
    auto* text = engine::SceneManager::CreateObject("Tip Text")->AddComponent<engine::Text>();
    tip->meshPro = text;
    // One id for two scene texts: index 0 has a row in the tables, while index 1 has none and
    // falls back to "two".
    tip->TextIds = {TextId::TipFirst};
    tip->NextTxt();  // to "two": no row
    EXPECT_EQ(text->text, "two");
    // The index wraps from 1 to 0 here, which is the text that has a row.
    tip->NextTxt();
    EXPECT_EQ(text->text, "Move the items from the conveyor onto the desk quickly, or they are lost!");
    PinRunLanguage(5);
    // Puts the index back on the last text, so the next step wraps to the same row again, now in
    // the other language.
    tip->Values = 1;
    tip->NextTxt();
    EXPECT_EQ(text->text, "請盡快把輸送帶上的東西移到桌子上，不然會遺失!");
    PinRunLanguage(std::nullopt);
}

TEST_F(Desk, EnterOrThePadAnswersTheTipAsItsButtonDoes) {
    h->StepSeconds(45.5f);
    ASSERT_TRUE(Tip()->activeSelf());
    Press({SDLK_RETURN});
    EXPECT_FALSE(Tip()->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    // If the key both pressed the button and closed the tip by itself, the index would have moved
    // twice.
    EXPECT_EQ(Tip()->GetComponent<UiTangChuang>()->Values, 1) << "one answer, one step of the tips";
    h->StepSeconds(45.5f);
    ASSERT_TRUE(Tip()->activeSelf());
    engine::Input::Inject(engine::InputEvent::MakeControllerAdded(1, "Pad", engine::GamepadKind::Xbox));
    // Button down and button up get a frame each, so the press is seen as a press and does not
    // carry over into later frames.
    engine::Input::Inject(engine::InputEvent::MakeControllerButton(1, engine::GamepadButton::South, true));
    h->Step();
    engine::Input::Inject(engine::InputEvent::MakeControllerButton(1, engine::GamepadButton::South, false));
    h->Step();
    EXPECT_FALSE(Tip()->activeSelf());
    // The pad belongs to the engine's static input, not to this scene. Left plugged in, it would
    // upset tests that begin without one.
    engine::Input::Inject(engine::InputEvent::MakeControllerRemoved(1));
    h->Step();
}

TEST(TipText, CyclesThroughItsTextsAndWrapsToTheFirst) {
    Harness h;
    h.LoadScene(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
      "children": [{"name": "T", "components": [{"type": "RectTransform"}, {"type": "Text"},
                    {"type": "UiTangChuang", "vs": ["a", "b", "c"]}]}]}]})");
    h.Step();
    auto* t = h.Find("C/T")->GetComponent<engine::Text>();
    auto* tip = h.Find("C/T")->GetComponent<UiTangChuang>();
    EXPECT_EQ(t->text, "a");
    std::string seen;
    // Four steps over three texts pass the end once: from "a" to b, c, a and b.
    for (int i = 0; i < 4; ++i) {
        tip->NextTxt();
        seen += t->text;
    }
    EXPECT_EQ(seen, "bcab");
}

// Runs a PauseMenu on its own, without the desk's canvases. The scene number is a parameter
// because the menu treats game over differently on scene 0, the desk, than elsewhere.
class EscapeMenu : public game::testing::TempDataFolder {
  protected:
    void TearDown() override {
        h.reset();
        engine::Time::timeScale = 1;
        TempDataFolder::TearDown();
    }
    void Load(int scene) {
        // The old scene is destroyed before the new harness is built. Load can be called twice in
        // one test, and PauseMenu::Instance is shared, so two scenes must not overlap.
        h.reset();
        h = std::make_unique<Harness>();
        h->LoadScene(R"({"objects": [{"name": "Pause", "active": false},
          {"name": "P", "components": [{"type": "PauseMenu", "Menu": "Pause", "Scene": )" +
                     std::to_string(scene) + "}]}]}");
        h->Step();
    }
    void Escape() {
        h->KeyDown(SDLK_ESCAPE);
        h->Step();
        h->KeyUp(SDLK_ESCAPE);
        h->Step();
    }
    std::unique_ptr<Harness> h;
};

TEST_F(EscapeMenu, EscapeTogglesThePauseMenuAndTheClock) {
    Load(0);
    Escape();
    EXPECT_TRUE(PauseMenu::Instance->Paused);
    EXPECT_TRUE(h->Find("Pause"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
    Escape();
    EXPECT_FALSE(PauseMenu::Instance->Paused);
    EXPECT_FALSE(h->Find("Pause"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
}

TEST_F(EscapeMenu, GameOverBlocksItOnTheDeskButNotElsewhere) {
    for (int scene : {0, 1}) {
        Load(scene);
        auto* gmObj = engine::SceneManager::CreateObject("GM");
        auto* gm = gmObj->AddComponent<GameManager>();
        // Switched off because the test needs only the manager's IsGameOver flag, not a running
        // day.
        gm->SetEnabled(false);
        gm->IsGameOver = true;
        Escape();
        // On scene 0 the key is ignored once the game is over, so Paused stays false; on scene 1
        // it still opens the menu.
        EXPECT_EQ(PauseMenu::Instance->Paused, scene == 1) << scene;
    }
}

// One chord is bound to two actions, and neither may swallow it from the other. The SpeedUp
// counter staying at 0 shows that holding Shift is not enough to start an action that needs an
// arrow as well.
TEST(PlayerControlsSet, ShiftZeroFiresBothSpeedZeroAndTest) {
    Harness h;
    PlayerControls c;
    c.UI.Enable();
    int zero = 0, test = 0, up = 0;
    c.UI.SpeedZero->started.Add([&](auto&) { ++zero; });
    c.UI.Test->started.Add([&](auto&) { ++test; });
    c.UI.SpeedUp->started.Add([&](auto&) { ++up; });
    h.KeyDown(SDLK_LSHIFT);
    h.KeyDown('0');
    h.Step();
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(test, 1);
    EXPECT_EQ(up, 0);
    // Every map and the five schemes are there.
    EXPECT_EQ(c.asset().actionMaps().size(), 3u);
    EXPECT_EQ(c.UI.map->actions().size(), 26u);
    EXPECT_EQ(c.GamepadScheme().name, "Gamepad");
    EXPECT_EQ(c.XRScheme().devices.at(0).path, "<XRController>");
}

TEST(PlayerControlsSet, HideUiCancelsOnRelease) {
    Harness h;
    PlayerControls c;
    c.UI.Enable();
    std::string seen;
    c.UI.HideUI->started.Add([&](auto&) { seen += "s"; });
    c.UI.HideUI->canceled.Add([&](auto&) { seen += "c"; });
    h.KeyDown('h');
    // Held for three frames yet only one "s" is expected: started fires when the key goes down,
    // not on every frame it is held.
    h.Step(3);
    h.KeyUp('h');
    h.Step();
    EXPECT_EQ(seen, "sc");
}

class Hints : public game::testing::TempDataFolder {};

// Follows the whole path of a device change: the joystick names are checked from time to time, the
// result is stored as inputMode, and the hint swaps its picture to match. Mode 0 is the keyboard
// and 1 the Xbox pad.
TEST_F(Hints, APadPluggedInOrOutSwitchesTheHintsWithinFiveSeconds) {
    Harness h;
    h.LoadScene(
        R"({"objects": [{"name": "Services", "components": [{"type": "Save"}, {"type": "GameControllers"}]},
      {"name": "C", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
       "children": [{"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "ControlButton", "KeyboardControlIcon": "ui/icon_play", "XboxControlIcon": "ui/icon_pause",
           "PlaystationControlIcon": "ui/icon_star", "SteamDeckControlIcon": "ui/icon_home"}]}]}]})");
    h.Step(2);
    auto* img = h.Find("C/Hint")->GetComponent<engine::Image>();
    EXPECT_EQ(img->sprite, engine::Sprite::Find("ui/icon_play"));
    engine::Input::SetJoystickNames({"Xbox Wireless Controller"});
    // Just over the five second interval, so one check is sure to have happened since the names
    // changed.
    h.StepSeconds(5.1f);
    EXPECT_EQ(Save::instance->PlayerPrefs.GetInt("inputMode", -1), 1);
    EXPECT_EQ(img->sprite, engine::Sprite::Find("ui/icon_pause"));
    engine::Input::SetJoystickNames({});
    h.StepSeconds(5.1f);
    EXPECT_EQ(Save::instance->PlayerPrefs.GetInt("inputMode", -1), 0);
    EXPECT_EQ(img->sprite, engine::Sprite::Find("ui/icon_play"));
    // A mode outside 0..3 keeps the picture.
    Save::instance->PlayerPrefs.SetInt("inputMode", 7);
    // Rereads the stored mode at once. None of the four pictures belongs to 7, so the sprite set
    // before must remain.
    h.Find("C/Hint")->GetComponent<ControlButton>()->Refresh();
    EXPECT_EQ(img->sprite, engine::Sprite::Find("ui/icon_play"));
}

// The scene has no GameControllers, so inputMode changes only when the test writes it. The hint
// hides by disabling its Image; the object stays active, which is why it can still be found and
// refreshed when the mode changes.
TEST_F(Hints, AHintWithoutAPictureForTheDeviceIsHidden) {
    Harness h;
    h.LoadScene(
        R"({"objects": [{"name": "Services", "components": [{"type": "Save"}]},
      {"name": "C", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
       "children": [{"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "ControlButton", "XboxControlIcon": "ui/icon_pause"}]}]}]})");
    h.Step();
    auto* img = h.Find("C/Hint")->GetComponent<engine::Image>();
    EXPECT_FALSE(img->enabled()) << "no keyboard key for it";
    Save::instance->PlayerPrefs.SetInt("inputMode", 1);
    h.Find("C/Hint")->GetComponent<ControlButton>()->Refresh();
    EXPECT_TRUE(img->enabled());
    EXPECT_EQ(img->sprite, engine::Sprite::Find("ui/icon_pause"));
}

TEST(PadPointer, TheStickMovesThePointerWithinTheScreen) {
    // The stick's y points up while screen y grows downward, so pushing up lowers y. The first two
    // rows bind kSpeed: 0.1 s of travel must be at least 100 px to reach the top edge, yet at most
    // 539 px, or the first row would be clamped at 639.
    struct {
        engine::Vec2 from, stick, expect;
    } cases[] = {
        {{100, 100}, {1, 0}, {100 + GamepadController::kSpeed * 0.1f, 100}},
        {{100, 100}, {0, 1}, {100, 0}},           // up the screen, stopped at the top edge
        {{100, 100}, {0.1f, -0.1f}, {100, 100}},  // inside the dead zone
        {{630, 300}, {1, -1}, {639, 359}},        // clamped to the last pixel
    };
    for (auto c : cases) {
        // A plain calculation on the values passed in, position, stick, seconds and screen size,
        // so no scene or pad is needed.
        engine::Vec2 to = GamepadController::Moved(c.from, c.stick, 0.1f, 640, 360);
        EXPECT_FLOAT_EQ(to.x, c.expect.x) << c.stick.x << "," << c.stick.y;
        EXPECT_FLOAT_EQ(to.y, c.expect.y) << c.stick.x << "," << c.stick.y;
    }
}

// With a pad, the pointer starts in the middle, the stick moves it and the south button clicks where it is.
TEST(PadPointer, ParksMovesAndClicksAButton) {
    // The screen matches the canvas's reference resolution, so canvas units are pixels: a button
    // 200 to the right of the middle has its centre at x 520.
    Harness h(640, 360);
    h.LoadScene(
        R"({"objects": [{"name": "C", "components": [{"type": "Canvas", "referenceResolution": [640, 360]},
        {"type": "RectTransform"}, {"type": "GamepadController"}],
       "children": [{"name": "B", "components": [{"type": "RectTransform", "anchoredPosition": [200, 0],
          "sizeDelta": [80, 80]}, {"type": "Image"}, {"type": "Button"}]}]}]})");
    int clicks = 0;
    h.Find("C/B")->GetComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    // Far from the middle, so that the later jump to 320, 180 can only come from plugging in the
    // pad.
    h.PointerMove({10, 10});
    h.Step(2);
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, 10) << "no pad: the mouse is left alone";
    engine::Input::Inject(engine::InputEvent::MakeControllerAdded(1, "Pad", engine::GamepadKind::Xbox));
    h.Step(3);
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, 320);
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().y, 180);
    engine::Input::Inject(engine::InputEvent::MakeControllerAxis(1, engine::GamepadAxis::LeftX, 1));
    // 200 px to the right at kSpeed px/s
    h.StepSeconds(200 / GamepadController::kSpeed);
    engine::Input::Inject(engine::InputEvent::MakeControllerAxis(1, engine::GamepadAxis::LeftX, 0));
    h.Step(2);
    // Movement comes in whole frames, hence the tolerance. Being 20 px off still lands on the
    // button, which reaches 40 px either side of its centre.
    EXPECT_NEAR(engine::Input::mousePosition().x, 520, 20);
    engine::Input::Inject(engine::InputEvent::MakeControllerButton(1, engine::GamepadButton::South, true));
    h.Step(2);
    // The south button acts as the left mouse button, held for as long as the pad's button is. The
    // click is counted after the release.
    EXPECT_TRUE(engine::Input::GetMouseButton(0));
    engine::Input::Inject(engine::InputEvent::MakeControllerButton(1, engine::GamepadButton::South, false));
    h.Step(2);
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
    EXPECT_EQ(clicks, 1);
    engine::Input::Inject(engine::InputEvent::MakeControllerRemoved(1));
    h.Step();
}

TEST(PointerPicture, TheLabelOpensLeftPastEightyPercentOfTheWidth) {
    struct {
        float x, bw, w, expect;
    } cases[] = {{100, 200, 1920, 0}, {1326, 200, 1920, 0}, {1327, 200, 1920, -240}, {1900, 100, 1920, -140}};
    // Eighty percent of 1920 is 1536, and a label 200 wide flips once the pointer is less than 210
    // px short of that, between 1326 and 1327. The shift is the label's width plus 40: 200 gives
    // -240 and 100 gives -140.
    for (auto c : cases) EXPECT_FLOAT_EQ(CursorToolTip::LabelX(c.x, c.bw, c.w), c.expect) << c.x;
}

TEST(PointerPicture, ShowsNormalWhileTheClockIsStoppedEvenWhenHolding) {
    Harness h(1920, 1080);
    h.LoadScene(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
      "children": [{"name": "Pointer", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0]},
         {"type": "Image"}, {"type": "CursorToolTip", "Scene": "Game",
          "Sprites": ["ui/cursor_hand", "ui/cursor_grab", "ui/pointer_arrow"]}]}]}]})");
    auto* gm = engine::SceneManager::CreateObject("GM")->AddComponent<GameManager>();
    gm->SetEnabled(false);
    // Any object will do as the tool, since the test needs only a pointer that is not null; the
    // manager's own object is at hand.
    gm->SelectedTool = &gm->gameObject();
    h.Step(2);
    auto* tip = h.Find("C/Pointer")->GetComponent<CursorToolTip>();
    // Picture 1 goes with a tool in hand, 2 with the button pressed as well, and 0 is the normal
    // one.
    EXPECT_EQ(tip->picture(), 1);
    h.PointerDown({500, 500});
    h.Step();
    EXPECT_EQ(tip->picture(), 2);
    // The tool is still selected and the button still down, so only the stopped clock can account
    // for the return to picture 0.
    engine::Time::timeScale = 0;
    h.Step();
    EXPECT_EQ(tip->picture(), 0);
    engine::Time::timeScale = 1;
    // The clock runs again and the button is still down. Picture 0 now shows that pressing without
    // a tool changes nothing.
    gm->SelectedTool = nullptr;
    h.Step();
    EXPECT_EQ(tip->picture(), 0);
}

TEST(InterfaceSounds, TwoClicksCloseTogetherBothPlayToTheirEnd) {
    Harness h;
    engine::AudioClip::Create("t_click", std::vector<int16_t>(22050, 1000), 1, 44100);  // 0.5 s
    h.LoadScene(
        R"({"objects": [{"name": "UI Audio", "components": [{"type": "UIAudioManager", "ButtonClicked": "UI Audio/Click"}],
      "children": [{"name": "Click", "components": [{"type": "AudioSource", "clip": "t_click", "playOnAwake": false}]}]}]})");
    h.Step();
    // Empties the record of sounds, so the count at the end covers only the two plays below.
    engine::Audio::ClearPlayed();
    UIAudioManager::instance->Play("ButtonClicked");
    // The clip lasts 22050 / 44100 = 0.5 s, so the second play starts with 0.3 s of the first
    // still to come. Restarting a single voice would cut the first one off.
    h.StepSeconds(0.2f);
    UIAudioManager::instance->Play("nonsense");  // plays the click too
    h.StepSeconds(2);
    int finished = 0;
    // Counts plays that ran their length without being stopped; 0.49 rather than 0.5 leaves a
    // little room for rounding.
    for (const auto& p : engine::Audio::Played())
        if (p.clip == "t_click" && !p.stopped && p.duration >= 0.49) ++finished;
    EXPECT_EQ(finished, 2);
}

TEST(ScrollWheel, OneWheelMovementOverTheViewScrollsOneStep) {
    Harness h(1920, 1080);
    h.LoadScene(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
      "children": [{"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"},
          {"type": "ScrollRectCustom", "content": "C/View/Content", "scrollSensitivity": 30, "movementType": "Clamped"}],
        "children": [{"name": "Content", "components": [{"type": "RectTransform", "sizeDelta": [400, 2000], "pivot": [0.5, 1],
                       "anchorMin": [0.5, 1], "anchorMax": [0.5, 1]}]}]}]}]})");
    h.Step(2);
    auto* content = h.Find("C/View/Content")->GetComponent<engine::RectTransform>();
    auto* view = h.Find("C/View")->GetComponent<ScrollRectCustom>();
    // Only the change from here on is compared, so the content's resting position does not matter.
    float start = content->anchoredPosition.y;
    h.PointerMove({960, 540});
    h.Step();
    ASSERT_TRUE(view->isMouseOver);
    // Three notches arrive as one event and must move the content by one scrollSensitivity, 30,
    // not 90. The content is 2000 high in a view of 400, so clamping does not come into it.
    engine::Input::Inject(engine::InputEvent::MakeScroll(-3));  // three notches toward the user
    h.Step(2);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y - start, 30);
    // Off the view, so the next wheel event must leave the content where the first one put it.
    h.PointerMove({50, 50});
    h.Step();
    engine::Input::Inject(engine::InputEvent::MakeScroll(-1));
    h.Step(2);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y - start, 30);
}

}  // namespace
