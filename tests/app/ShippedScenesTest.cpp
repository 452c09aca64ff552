/*
 * Loads the shipped menu, desk and map scenes into a harness and works them through panels,
 * buttons, keys and the pointer. A test loads the content first, then builds the harness, sets the
 * scene folders and loads a scene; frames are stepped after an input before its effect is checked.
 * Scene objects are reached through static instance pointers, which are filled only once the scene
 * has run. With CLAIMDESK_SHOTS set, three of the tests also render and save pictures under /tmp,
 * which no check reads.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <cstdlib>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "game/campaign/Menu.h"
#include "game/content/ShippedContent.h"
#include "game/deskday/GameManager.h"
#include "game/persistence/Save.h"
#include "game/presentation/GameCanvas.h"
#include "game/presentation/PauseManager.h"
#include "game/presentation/Settings.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

using namespace game;
using testing_support::Harness;

namespace {

class ShippedMenu : public game::testing::TempDataFolder {};

// The menu's settings panel binds all sixteen widgets and its tabs, and opening it shows the stored values.
TEST_F(ShippedMenu, TheSettingsPanelHasEveryWidgetAndItsTabsSwitchPages) {
    ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    // A fixed display size, so the panel does not depend on the screen of the machine running the
    // test.
    Settings::displayResolution = [] { return std::pair{1920, 1080}; };
    // Only the presence of the variable counts, not its value.
    Harness h(1920, 1080, /*render*/ std::getenv("CLAIMDESK_SHOTS") != nullptr);
    engine::SceneManager::SetSceneDir("");  // the shipped scenes and templates
    engine::SceneManager::SetTemplateDir("");
    engine::SceneManager::LoadNow("MainMenu");
    h.Step(3);
    ASSERT_NE(Menu::instance, nullptr);
    Menu::instance->OpenPanel(Menu::kSettingsPanel);
    h.Step(3);
    Settings* s = Settings::instance;
    ASSERT_NE(s, nullptr);
    // Each widget is checked through the common base type with EXPECT, so one run reports every
    // missing binding and not just the first.
    for (engine::Object* w : std::initializer_list<engine::Object*>{
             s->Language.get(), s->TutorialToggle.get(), s->InputDevice.get(), s->CameraSensitivity.get(),
             s->CameraMode.get(), s->MasterVolume.get(), s->TrackVolume.get(), s->SoundEffects.get(),
             s->SpeechVolume.get(), s->AutismFilter.get(), s->Fullscreen.get(), s->GraphicsQuality.get(),
             s->VSync.get(), s->ShadowQuality.get(), s->VFXQuality.get(), s->PostProcessing.get()})
        EXPECT_NE(w, nullptr);
    // The test has stored nothing before this, so these are the values the panel starts with.
    EXPECT_TRUE(s->TutorialToggle->isOn);
    EXPECT_EQ(s->GraphicsQuality->value, 2);
    EXPECT_TRUE(s->contents[0]->activeSelf());
    if (std::getenv("CLAIMDESK_SHOTS")) engine::Engine::SaveScreenshot("/tmp/settings_0.png");
    Menu::instance->OnTabChange("left");  // from the first tab to the last
    h.Step(2);
    EXPECT_TRUE(s->contents[2]->activeSelf());
    EXPECT_FALSE(s->contents[0]->activeSelf());
    if (std::getenv("CLAIMDESK_SHOTS")) engine::Engine::SaveScreenshot("/tmp/settings_2.png");
    // From page 2 to page 1, this time without wrapping, so pages 0, 1 and 2 have all been shown.
    Menu::instance->OnTabChange("left");
    h.Step(2);
    EXPECT_TRUE(s->contents[1]->activeSelf());
    if (std::getenv("CLAIMDESK_SHOTS")) engine::Engine::SaveScreenshot("/tmp/settings_1.png");
    // The hook is static and outlives the harness, so it is taken back for later tests.
    Settings::displayResolution = nullptr;
}

}  // namespace

namespace {

// The desk: Escape pauses into the in-game menu and Escape again resumes; the speed buttons work.
TEST_F(ShippedMenu, TheDeskPausesOnEscapeAndResumes) {
    ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    Harness h(1920, 1080, std::getenv("CLAIMDESK_SHOTS") != nullptr);
    engine::SceneManager::SetSceneDir("");
    engine::SceneManager::SetTemplateDir("");
    engine::SceneManager::LoadNow("Game");
    h.StepSeconds(1);
    ASSERT_NE(GameCanvas::instance, nullptr);
    ASSERT_NE(PauseManager::instance, nullptr);
    h.Find("HUD/Speed/Faster")->GetComponent<engine::Button>()->Press();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 8);
    // Back to normal speed before pausing, so the checks after resuming have a known value to
    // compare with.
    h.Find("HUD/Speed/Play")->GetComponent<engine::Button>()->Press();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    // Down for one frame, then up: the release lets the next Escape count as a new press.
    h.KeyDown(SDLK_ESCAPE);
    h.Step();
    h.KeyUp(SDLK_ESCAPE);
    h.Step(2);
    EXPECT_TRUE(h.Find("Menu Canvas/Pause"));
    // Find passes over inactive objects, so null means hidden here; the HUD is found again after
    // resuming.
    EXPECT_FALSE(h.Find("HUD"));
    EXPECT_TRUE(PauseManager::instance->Paused);
    // The time scale stops game time, not the frames, so the next Escape is still read.
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
    if (std::getenv("CLAIMDESK_SHOTS")) engine::Engine::SaveScreenshot("/tmp/desk_pause.png");
    h.KeyDown(SDLK_ESCAPE);
    h.Step();
    h.KeyUp(SDLK_ESCAPE);
    h.Step(2);
    EXPECT_FALSE(h.Find("Menu Canvas"));
    EXPECT_TRUE(h.Find("HUD"));
    EXPECT_FALSE(PauseManager::instance->Paused);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    // The resume button does the same.
    h.KeyDown(SDLK_ESCAPE);
    h.Step();
    h.KeyUp(SDLK_ESCAPE);
    h.Step(2);
    h.Find("Menu Canvas/Pause/Card/Resume")->GetComponent<engine::Button>()->Press();
    h.Step();
    EXPECT_TRUE(h.Find("HUD"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    // Holding the give-up button ends the campaign and goes back to the main menu.
    h.KeyDown(SDLK_ESCAPE);
    h.Step();
    h.KeyUp(SDLK_ESCAPE);
    h.Step(2);
    // This button must be held, so the test uses the pointer; a call to Press() would be a single
    // click.
    auto* giveUp = h.Find("Menu Canvas/Pause/Card/Give Up")->GetComponent<engine::RectTransform>();
    engine::Rect r = giveUp->ScreenRect();
    // ScreenRect gives a corner and a size: x = 100 with w = 40 puts the centre at 120.
    engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    h.PointerMove(centre);
    h.Step();
    h.PointerDown(centre);
    // The hold happens during the pause, so it cannot depend on scaled time.
    h.StepSeconds(2);
    h.PointerUp(centre);
    h.StepSeconds(0.5f);
    // The pause menu is a Menu too, so a non-null instance alone does not prove the scene changed;
    // the flag and the scene name do.
    ASSERT_NE(Menu::instance, nullptr);
    EXPECT_FALSE(Menu::instance->isPauseMenu);  // the main menu's own
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
}

// The desk's drawn pointer, its input hints and the tip: the label opens left near the right edge, a pad
// switches the hints within 5 s, the tip comes after 45 s of play, and a lost game holds it.
TEST_F(ShippedMenu, TheDeskPointerHintsAndTipWork) {
    ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    Harness h(1920, 1080, std::getenv("CLAIMDESK_SHOTS") != nullptr);
    engine::SceneManager::SetSceneDir("");
    engine::SceneManager::SetTemplateDir("");
    engine::SceneManager::LoadNow("Game");
    h.Step(3);
    ASSERT_NE(GameManager::Instance, nullptr);
    // An idle desk soon loses its balance to the conveyor; keep it open for the tip.
    GameManager::Instance->Money = 1e6f;
    auto* label =
        h.Find("Pointer Canvas/Cursor")->FindChild("Tooltip Display")->GetComponent<engine::RectTransform>();
    h.PointerMove({200, 500});
    h.Step(2);
    EXPECT_FLOAT_EQ(label->anchoredPosition.x, 0);
    // 80 % of 1920 is 1536: the pointer at 200 was well short of it, 1700 is past it.
    h.PointerMove({1700, 500});
    h.Step(2);
    EXPECT_LT(label->anchoredPosition.x, -39) << "past 80 % of the width the label opens to the left";

    auto* slower = h.Find("HUD/Speed/Hint Slower")->GetComponent<engine::Image>();
    EXPECT_TRUE(slower->enabled());
    engine::Input::SetJoystickNames({"Pad"});
    // The hints may take up to 5 s to notice a change of device, hence 5.1 s here and again after
    // the pad is removed.
    h.StepSeconds(5.1f);
    EXPECT_FALSE(slower->enabled()) << "no pad button for it";
    engine::Input::SetJoystickNames({});
    h.StepSeconds(5.1f);
    EXPECT_TRUE(slower->enabled());

    // The two waits above already used 10.2 s. With an interval of 45 s this adds 35.5 s, about
    // 45.7 s in all, just past the moment the tip is due. Changing the waits above means changing
    // the 9.5 too.
    h.StepSeconds(GameCanvas::kTipInterval - 9.5f);
    // FindChild also reaches inactive children, so a tip that has not come fails the check on
    // activeSelf.
    auto* tip = h.Find("Game Canvas")->FindChild("UItang");
    ASSERT_TRUE(tip->activeSelf()) << "the tip after 45 s of play";
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
    auto* submit = tip->FindChild("Button (Legacy)/Hint")->GetComponent<engine::Image>();
    EXPECT_EQ(submit->sprite, engine::Sprite::Find("ui/hints/key_enter"))
        << "the hint shows the keyboard again";
    if (std::getenv("CLAIMDESK_SHOTS")) engine::Engine::SaveScreenshot("/tmp/desk_tip.png");
    h.KeyDown(SDLK_RETURN);
    h.Step();
    h.KeyUp(SDLK_RETURN);
    h.Step();
    EXPECT_FALSE(tip->activeSelf());
    GameManager::Instance->GameOver(0);
    // A full interval and one second more: if the clock still ran, the tip would be up again by
    // now.
    h.StepSeconds(GameCanvas::kTipInterval + 1);
    EXPECT_FALSE(tip->activeSelf()) << "a lost game stops the clock, and the tip with it";
}

}  // namespace

namespace {

// Buttons click when pressed, not when the panel holding them appears.
TEST_F(ShippedMenu, PanelsAppearWithoutClicking) {
    ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    struct Case {
        const char* scene;
        std::vector<const char*> panels;
    };
    // The main menu lists no paths because its panels are opened by number through Menu; those of
    // the map are switched on by path.
    const Case cases[] = {
        {"MainMenu", {}},
        {"Map", {"Map UI/Sure Panel", "Map UI/Once Info Panel", "Map UI/Debt Panel", "Map UI/Final Panel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Built inside the loop, so each scene gets its own harness, gone before the next one is
        // made.
        Harness h(1280, 720);
        engine::SceneManager::SetSceneDir("");
        engine::SceneManager::SetTemplateDir("");
        engine::SceneManager::LoadNow(c.scene);
        h.Step(3);
        // Cleared after the scene has started, so only sounds from the panels appearing are
        // counted.
        engine::Audio::ClearPlayed();
        if (std::string(c.scene) == "MainMenu") {
            ASSERT_NE(Menu::instance, nullptr);
            // Runs up to and including kLeaderboardPanel; a panel with a higher number would not
            // be covered.
            for (int panel = 0; panel <= Menu::kLeaderboardPanel; ++panel) {
                Menu::instance->OpenPanel(panel);
                h.Step(2);
            }
        }
        for (const char* path : c.panels) {
            std::string full = path;
            // "Map UI/Sure Panel" splits at the first slash into the root "Map UI" and the child
            // "Sure Panel". The root has to be active to be found.
            engine::GameObject* root = engine::GameObject::Find(full.substr(0, full.find('/')));
            ASSERT_NE(root, nullptr) << path;
            engine::GameObject* panel =
                root->FindChild(full.substr(full.find('/') + 1));  // panels start hidden
            ASSERT_NE(panel, nullptr) << path;
            panel->SetActive(true);
            h.Step(2);
            // Hidden again before the next, so the panels are shown one at a time.
            panel->SetActive(false);
        }
        // Checked once per scene after its panels have been shown, so a failure names the scene,
        // not the panel.
        EXPECT_EQ(engine::Audio::LastPlayed("ui_click"), nullptr);
    }
}

}  // namespace
