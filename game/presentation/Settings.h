#pragma once
// The settings panel: shows the stored choices in its widgets, stores each change at once in the
// JSON preference file and applies what the device has (window mode, quality level, shadows, volumes).
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/UIEvent.h"
#include "game/presentation/QualitySettings.h"

namespace engine {
class Button;
class Dropdown;
class Slider;
class Toggle;
}  // namespace engine

namespace game {

class Configurator;
class ControlButton;

struct WindowMode {
    bool fullscreen = true;
    int width = 0, height = 0;
    int refreshRate = 60;
};

class Settings : public engine::Behaviour {
  public:
    static Settings* instance;

    engine::Ref<engine::Dropdown> Language, InputDevice, CameraMode, GraphicsQuality, ShadowQuality,
        VFXQuality, PostProcessing;
    engine::Ref<engine::Toggle> TutorialToggle, AutismFilter, Fullscreen, VSync, Tips;
    engine::Ref<engine::Slider> CameraSensitivity, MasterVolume, TrackVolume, SoundEffects, SpeechVolume;
    std::vector<engine::Ref<engine::Button>> tabs;  // the first child of each is its highlight
    std::vector<engine::Ref<engine::GameObject>> contents;
    std::vector<engine::Ref<engine::GameObject>>
        LogoLocalizers;  // told "ChangeSprite" after a language change
    std::vector<engine::Ref<Configurator>> OtherConfigurators;
    std::vector<RenderPipelineAsset*> RenderPipelineAssets;
    std::vector<engine::Ref<ControlButton>> ControlButtons;
    engine::Ref<engine::GameObject> Controller;  // the free camera controller, when the scene has one
    // Where the panel's back button leads: the one panel serves the main menu and every pause menu.
    engine::UIEvent<> onBack;

    static void Describe(engine::Fields<Settings>& f);
    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    void OpenPanel(int index);
    void BootUISettings();
    void BootSettings();
    void Back() { onBack.Invoke(); }
    // At start-up: stores the edition's language, then applies the stored device settings through the
    // scene's settings object, or without one (no quality list: that step is skipped).
    static void BootStoredSettings();
    static void SetWindowMode(bool fullscreen);
    // The mode last asked for, and where the display's resolution comes from (tests replace it).
    static inline WindowMode lastWindowMode;
    static inline std::function<std::pair<int, int>()> displayResolution;
    // The window as it is now (tests replace it); nothing without a window.
    static inline std::function<std::optional<engine::Engine::WindowState>()> currentWindow =
        engine::Engine::Window;
    // The window's size when full screen was last entered from a window: leaving full screen returns
    // to it (1600x900 when the game started full screen).
    static inline std::optional<std::pair<int, int>> restoreWindowSize;
    // What the full-screen box shows: the window's mode, or without a window the mode this run asked for.
    static bool ShowsFullscreen();
    // Set when the command line chose the window mode for this run: the stored choice is then not
    // applied at start-up (a change in the panel still is).
    static inline bool windowModeFromCommandLine = false;

    void Settings_GamePlay_ChangeLanguage(engine::Dropdown* d);
    void Settings_GamePlay_ChangeTutorialToggle(engine::Toggle* t);
    void Settings_GamePlay_ChangeTips(engine::Toggle* t);
    void Settings_GamePlay_ChangeInputMode(engine::Dropdown* d);
    void Settings_GamePlay_ChangeCameraSensitivity(engine::Slider* s);
    void Settings_GamePlay_ChangeCameraMode(engine::Dropdown* d);
    void Settings_Audio_ChangeMasterVolume(engine::Slider* s);
    void Settings_Audio_ChangeTrackVolume(engine::Slider* s);
    void Settings_Audio_ChangeSoundEffects(engine::Slider* s);
    void Settings_Audio_ChangeSpeechVolume(engine::Slider* s);
    void Settings_Audio_ChangeAutismToggle(engine::Toggle* t);
    void Settings_Graphics_ChangeFullscreen(engine::Toggle* t);
    void Settings_Graphics_ChangeGraphicsQuality(engine::Dropdown* d);
    void Settings_Graphics_ChangeVSync(engine::Toggle* t);
    void Settings_Graphics_ChangeShadowQuality(engine::Dropdown* d);
    void Settings_Graphics_ChangeVFXQuality(engine::Dropdown* d);
    void Settings_Graphics_ChangePostProcessing(engine::Dropdown* d);

    static void ApplyShadows(int s);
    // Re-applies every text of the scene in the current language.
    static void RefreshTexts();

  private:
    void UsePipeline(int index);
    void Listen();
    bool listening_ = false;
};

}  // namespace game
