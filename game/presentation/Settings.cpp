/*
 * Moves choices between the preference file, the panel's widgets and the device. Opening a page
 * runs BootUISettings, which loads the stored values into the widgets and then has BootSettings
 * apply window mode, quality level and shadows. In the other direction, Listen ties each widget to
 * a handler that writes the preference first and then, where something depends on it, applies the
 * change or tells the objects concerned. Awake connects the handlers before Start fills the
 * widgets, because values that differ from the widgets' reach the players and the camera through
 * those handlers.
 */
#include "game/presentation/Settings.h"

#include <optional>
#include <string>
#include <tuple>

#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/UIWidgets.h"
#include "game/content/Configurator.h"
#include "game/content/Language.h"
#include "game/content/LocalizedParagraph.h"
#include "game/content/LocalizedText.h"
#include "game/presentation/ControlButton.h"
#include "game/presentation/LocalizedOptions.h"
#include "game/presentation/Music.h"
#include "game/presentation/Prefs.h"
#include "game/presentation/SFX.h"
#include "game/presentation/TabPages.h"
#include "game/visitors/Speech.h"

namespace game {

// The panel whose Awake ran last, or null; BootStoredSettings goes through it when there is one.
Settings* Settings::instance = nullptr;
CLAIMDESK_COMPONENT(Settings);

namespace {
// Looks the receivers up anew at each call, so players need not register; T must have
// OnAudioSettingsChanged.
template <class T>
void NotifyAll() {
    for (T* t : engine::GameObject::FindObjectsOfType<T>()) t->OnAudioSettingsChanged();
}
}  // namespace

void Settings::Describe(engine::Fields<Settings>& f) {
    using S = Settings;
    // The Settings_ handlers are absent from this list because Listen connects them in code.
    f.Field("Language", &S::Language)
        .Field("TutorialToggle", &S::TutorialToggle)
        .Field("Tips", &S::Tips)
        .Field("InputDevice", &S::InputDevice)
        .Field("CameraSensitivity", &S::CameraSensitivity)
        .Field("CameraMode", &S::CameraMode)
        .Field("MasterVolume", &S::MasterVolume)
        .Field("TrackVolume", &S::TrackVolume)
        .Field("SoundEffects", &S::SoundEffects)
        .Field("SpeechVolume", &S::SpeechVolume)
        .Field("AutismFilter", &S::AutismFilter)
        .Field("Fullscreen", &S::Fullscreen)
        .Field("GraphicsQuality", &S::GraphicsQuality)
        .Field("VSync", &S::VSync)
        .Field("ShadowQuality", &S::ShadowQuality)
        .Field("VFXQuality", &S::VFXQuality)
        .Field("PostProcessing", &S::PostProcessing)
        .Field("tabs", &S::tabs)
        .Field("contents", &S::contents)
        .Field("LogoLocalizers", &S::LogoLocalizers)
        .Field("OtherConfigurators", &S::OtherConfigurators)
        .Field("RenderPipelineAssets", &S::RenderPipelineAssets)
        .Field("ControlButtons", &S::ControlButtons)
        .Field("Controller", &S::Controller)
        .Field("onBack", &S::onBack)
        .Method("Back", &S::Back)
        .Method("OpenPanel", &S::OpenPanel)
        .Method("BootUISettings", &S::BootUISettings)
        .Method("BootSettings", &S::BootSettings);
}

void Settings::Awake() {
    instance = this;
    Listen();
}

void Settings::OnDestroy() {
    // A later panel's Awake may already have taken instance over; destroying the older one must
    // not clear it.
    if (instance == this) instance = nullptr;
}

void Settings::Start() {
    // Shows the first page and, through BootUISettings, loads and applies the stored choices.
    OpenPanel(0);
}

// The widgets call their handler whenever their value changes, from the pointer or from BootUISettings.
void Settings::Listen() {
    // A second pass would add each handler twice, and each change would then be stored and applied
    // twice.
    if (listening_) return;
    listening_ = true;
    // The three helpers skip a widget that is not set and hand the widget itself to the handler,
    // which reads the value from it; the event's own argument is ignored.
    auto dropdown = [this](engine::Dropdown* d, void (Settings::*h)(engine::Dropdown*)) {
        if (d) d->onValueChanged.AddListener([this, d, h](int) { (this->*h)(d); });
    };
    auto toggle = [this](engine::Toggle* t, void (Settings::*h)(engine::Toggle*)) {
        if (t) t->onValueChanged.AddListener([this, t, h](bool) { (this->*h)(t); });
    };
    auto slider = [this](engine::Slider* s, void (Settings::*h)(engine::Slider*)) {
        if (s) s->onValueChanged.AddListener([this, s, h](float) { (this->*h)(s); });
    };
    dropdown(Language, &Settings::Settings_GamePlay_ChangeLanguage);
    toggle(TutorialToggle, &Settings::Settings_GamePlay_ChangeTutorialToggle);
    toggle(Tips, &Settings::Settings_GamePlay_ChangeTips);
    dropdown(InputDevice, &Settings::Settings_GamePlay_ChangeInputMode);
    slider(CameraSensitivity, &Settings::Settings_GamePlay_ChangeCameraSensitivity);
    dropdown(CameraMode, &Settings::Settings_GamePlay_ChangeCameraMode);
    slider(MasterVolume, &Settings::Settings_Audio_ChangeMasterVolume);
    slider(TrackVolume, &Settings::Settings_Audio_ChangeTrackVolume);
    slider(SoundEffects, &Settings::Settings_Audio_ChangeSoundEffects);
    slider(SpeechVolume, &Settings::Settings_Audio_ChangeSpeechVolume);
    toggle(AutismFilter, &Settings::Settings_Audio_ChangeAutismToggle);
    toggle(Fullscreen, &Settings::Settings_Graphics_ChangeFullscreen);
    dropdown(GraphicsQuality, &Settings::Settings_Graphics_ChangeGraphicsQuality);
    toggle(VSync, &Settings::Settings_Graphics_ChangeVSync);
    dropdown(ShadowQuality, &Settings::Settings_Graphics_ChangeShadowQuality);
    dropdown(VFXQuality, &Settings::Settings_Graphics_ChangeVFXQuality);
    dropdown(PostProcessing, &Settings::Settings_Graphics_ChangePostProcessing);
}

void Settings::OpenPanel(int index) {
    ShowTabPage(tabs, contents, index);
    // Each page change reloads the widgets from the store, so a preference changed elsewhere shows
    // up too.
    BootUISettings();
}

void Settings::BootUISettings() {
    JsonPlayerPrefs& p = SettingsPrefs();
    if (Language) {
        // The list has the one language of this run, named in its own script.
        if (Language->options.size() == 1) Language->options[0] = NativeLanguageName(EditionLanguage());
        Language->SetValue(0);
        // Renaming option 0 can leave the value at 0 as before, so the shown caption is refreshed
        // explicitly.
        Language->RefreshShownValue();
    }
    // Only a stored 1 shows as on; 0 or 2 shows as off. Where a stored value differs from the
    // widget's, the handler runs as well: a stored master volume of 0.4 over a slider at 1 is
    // written back and announced to the music, effects and speech players.
    if (TutorialToggle) TutorialToggle->SetIsOn(PrefInt(FileKeys::TutorialToggle) == 1);
    if (Tips) Tips->SetIsOn(PrefInt(FileKeys::Tips) == 1);
    if (InputDevice) InputDevice->SetValue(PrefInt(FileKeys::inputMode));
    if (CameraSensitivity) CameraSensitivity->SetValue(PrefFloat(FileKeys::CameraSensitivity));
    if (CameraMode) CameraMode->SetValue(PrefInt(FileKeys::CameraMode));
    if (MasterVolume) MasterVolume->SetValue(PrefFloat(FileKeys::MasterVolume));
    if (TrackVolume) TrackVolume->SetValue(PrefFloat(FileKeys::TrackVolume));
    if (SoundEffects) SoundEffects->SetValue(PrefFloat(FileKeys::SoundEffects));
    if (SpeechVolume) SpeechVolume->SetValue(PrefFloat(FileKeys::SpeechVolume));
    if (AutismFilter) AutismFilter->SetIsOn(PrefInt(FileKeys::AutismFilter) == 1);
    if (GraphicsQuality) GraphicsQuality->SetValue(PrefInt(FileKeys::GraphicsQuality));
    // Vertical sync stays off whatever is stored: the frame loop paces itself.
    QualitySettings::vSyncCount = 0;
    // Set without notifying, so loading the box does not write the preference back; an absent key
    // reads as off.
    if (VSync) VSync->SetIsOnWithoutNotify(p.GetInt(FileKeys::VSync, 0) == 1);
    if (ShadowQuality) ShadowQuality->SetValue(PrefInt(FileKeys::ShadowQuality));
    if (VFXQuality) VFXQuality->SetValue(PrefInt(FileKeys::VFXQuality));
    if (PostProcessing) PostProcessing->SetValue(PrefInt(FileKeys::PostProcessing));
    // Applies the stored values even where a widget is missing, or already held its value and so
    // called no handler. The full-screen box has to wait until after this step, because
    // SetWindowMode can change the mode the box reports.
    BootSettings();
    // The box tells the mode the window is in (--windowed over a stored full screen, say); the stored
    // choice stays for the next run.
    if (Fullscreen) Fullscreen->SetIsOnWithoutNotify(ShowsFullscreen());
}

void Settings::BootSettings() {
    // A window mode given on the command line wins over the stored one; quality and shadows still
    // come from the store.
    if (!windowModeFromCommandLine) SetWindowMode(PrefInt(FileKeys::Fullscreen) == 1);
    UsePipeline(PrefInt(FileKeys::GraphicsQuality));
    ApplyShadows(PrefInt(FileKeys::ShadowQuality));
    // Effects quality and post-processing have nothing to switch on this renderer.
    (void)PrefInt(FileKeys::VFXQuality);
    (void)PrefInt(FileKeys::PostProcessing);
}

void Settings::BootStoredSettings() {
    // The language is not written here: an absent key already reads as the edition's language, and
    // the first-run file holds only its two entries.
    if (instance) {
        instance->BootSettings();
        return;
    }
    if (!windowModeFromCommandLine) SetWindowMode(PrefInt(FileKeys::Fullscreen) == 1);
    ApplyShadows(PrefInt(FileKeys::ShadowQuality));
}

// Falls through four sources in order: the real window, the mode last asked for, the command
// line's configuration and the stored choice.
bool Settings::ShowsFullscreen() {
    // currentWindow can be replaced by an empty function, and calling one would throw, so it is
    // tested first.
    if (std::optional<engine::Engine::WindowState> w = currentWindow ? currentWindow() : std::nullopt)
        return w->fullscreen;
    // The width starts at 0, so a larger one means SetWindowMode has already been called in this
    // run.
    if (lastWindowMode.width > 0) return lastWindowMode.fullscreen;
    if (windowModeFromCommandLine) return engine::Engine::Config().fullscreen;
    return PrefInt(FileKeys::Fullscreen) == 1;
}

void Settings::SetWindowMode(bool fullscreen) {
    WindowMode m;
    m.fullscreen = fullscreen;
    const std::optional<engine::Engine::WindowState> now = currentWindow ? currentWindow() : std::nullopt;
    // The size is kept only on the step from window to full screen. A second full-screen request
    // finds the window already full screen and leaves the record alone: 1280x720 stays remembered
    // instead of being replaced by the display's size.
    if (fullscreen && now && !now->fullscreen) restoreWindowSize = std::pair{now->width, now->height};
    if (fullscreen) {
        // The engine's screen size is the last resort; displayResolution is asked first when set,
        // then the display itself.
        std::pair<int, int> res{engine::Engine::ScreenWidth(), engine::Engine::ScreenHeight()};
        if (displayResolution)
            res = displayResolution();
        else if (std::optional<engine::Display::Resolution> d = engine::Display::Current())
            res = {d->width, d->height};
        m.width = res.first;
        m.height = res.second;
    } else {
        std::tie(m.width, m.height) = restoreWindowSize.value_or(std::pair{1600, 900});
    }
    // Recorded whether or not a window exists, since ShowsFullscreen answers from it when there is
    // none.
    lastWindowMode = m;
    engine::Engine::SetWindowMode(m.fullscreen, m.width, m.height);
}

void Settings::UsePipeline(int index) {
    // A missing list or entry keeps the level in use.
    if (index < 0 || index >= static_cast<int>(RenderPipelineAssets.size()) || !RenderPipelineAssets[index])
        return;
    // With three levels, the indices 0 to 2 get here; -1, 3 or an empty entry has returned above.
    QualitySettings::UsePipeline(RenderPipelineAssets[index]);
}

void Settings::ApplyShadows(int s) {
    // 0 turns shadows off and 1 allows hard ones; every other number, 2 as well as -1, gives all
    // shadows.
    QualitySettings::shadows = s == 0   ? ShadowQuality::Disable
                               : s == 1 ? ShadowQuality::HardOnly
                                        : ShadowQuality::All;
}

void Settings::RefreshTexts() {
    for (Configurator* c : engine::GameObject::FindObjectsOfType<Configurator>()) c->Configurate(0);
    for (LocalizedText* t : engine::GameObject::FindObjectsOfType<LocalizedText>()) t->RepeatStart();
    for (LocalizedParagraph* t : engine::GameObject::FindObjectsOfType<LocalizedParagraph>())
        t->RepeatStart();
    for (LocalizedOptions* o : engine::GameObject::FindObjectsOfType<LocalizedOptions>()) o->Apply();
}

void Settings::Settings_GamePlay_ChangeLanguage(engine::Dropdown*) {
    // One language a run: whatever is chosen, the edition's (or the run's) is stored.
    SettingsPrefs().SetInt(FileKeys::Language.name, EditionLanguage());
    for (auto& logo : LogoLocalizers)
        if (logo) logo->SendMessage("ChangeSprite");
    RefreshTexts();
}

// The desk asks at each tip whether it is wanted, so nothing else is needed here.
void Settings::Settings_GamePlay_ChangeTips(engine::Toggle* t) {
    SettingsPrefs().SetInt(FileKeys::Tips.name, t->isOn ? 1 : 0);
}

void Settings::Settings_GamePlay_ChangeTutorialToggle(engine::Toggle* t) {
    SettingsPrefs().SetInt(FileKeys::TutorialToggle.name, t->isOn ? 1 : 0);
}

void Settings::Settings_GamePlay_ChangeInputMode(engine::Dropdown* d) {
    // Stored before the buttons refresh, so that a button reading the preference finds the new
    // mode.
    SettingsPrefs().SetInt(FileKeys::inputMode.name, d->value);
    for (auto& b : ControlButtons)
        if (b) b->Refresh();
}

void Settings::Settings_GamePlay_ChangeCameraSensitivity(engine::Slider* s) {
    SettingsPrefs().SetFloat(FileKeys::CameraSensitivity.name, s->value);
    // The slider value is shifted by 0.5 and sent as text: 0 becomes "0.500000" and 0.5 becomes
    // "1.000000". The shift keeps the number sent above zero when the slider stands at 0.
    if (Controller) Controller->SendMessage("ScaleSpeeds", std::to_string(s->value + 0.5f));
}

void Settings::Settings_GamePlay_ChangeCameraMode(engine::Dropdown* d) {
    SettingsPrefs().SetInt(FileKeys::CameraMode.name, d->value);
    // The message carries text, not a bool; only option 1 sends "true", every other option
    // "false".
    if (Controller) Controller->SendMessage("SetFreeformCamera", d->value == 1 ? "true" : "false");
}

void Settings::Settings_Audio_ChangeMasterVolume(engine::Slider* s) {
    // Stored before anyone is told, because SFX::Gain works from the stored volumes and would
    // otherwise give the old level. The master level concerns music, effects and speech alike,
    // hence three rounds; the other volume handlers each tell one kind.
    SettingsPrefs().SetFloat(FileKeys::MasterVolume.name, s->value);
    NotifyAll<Music>();
    NotifyAll<SFX>();
    NotifyAll<Speech>();
}

void Settings::Settings_Audio_ChangeTrackVolume(engine::Slider* s) {
    SettingsPrefs().SetFloat(FileKeys::TrackVolume.name, s->value);
    NotifyAll<Music>();
}

void Settings::Settings_Audio_ChangeSoundEffects(engine::Slider* s) {
    SettingsPrefs().SetFloat(FileKeys::SoundEffects.name, s->value);
    NotifyAll<SFX>();
}

void Settings::Settings_Audio_ChangeSpeechVolume(engine::Slider* s) {
    SettingsPrefs().SetFloat(FileKeys::SpeechVolume.name, s->value);
    NotifyAll<Speech>();
}

void Settings::Settings_Audio_ChangeAutismToggle(engine::Toggle* t) {
    SettingsPrefs().SetInt(FileKeys::AutismFilter.name, t->isOn ? 1 : 0);
}

void Settings::Settings_Graphics_ChangeFullscreen(engine::Toggle* t) {
    SettingsPrefs().SetInt(FileKeys::Fullscreen.name, t->isOn ? 1 : 0);
    SetWindowMode(t->isOn);
}

void Settings::Settings_Graphics_ChangeGraphicsQuality(engine::Dropdown* d) {
    SettingsPrefs().SetInt(FileKeys::GraphicsQuality.name, d->value);
    engine::Log::Info("Running it" + std::to_string(d->value));
    // An index beyond the list is still stored, but the level in use then stays.
    UsePipeline(d->value);
}

void Settings::Settings_Graphics_ChangeVSync(engine::Toggle* t) {
    // Only the stored choice changes; vSyncCount keeps the 0 that BootUISettings gave it.
    SettingsPrefs().SetInt(FileKeys::VSync, t->isOn ? 1 : 0);
}

void Settings::Settings_Graphics_ChangeShadowQuality(engine::Dropdown* d) {
    SettingsPrefs().SetInt(FileKeys::ShadowQuality.name, d->value);
    // Applied here as well as in BootSettings, so the change takes hold without reopening the
    // panel.
    ApplyShadows(d->value);
}

void Settings::Settings_Graphics_ChangeVFXQuality(engine::Dropdown* d) {
    // The choice is only kept, as there is nothing to apply it to; the same goes for
    // post-processing below.
    SettingsPrefs().SetInt(FileKeys::VFXQuality.name, d->value);
}

void Settings::Settings_Graphics_ChangePostProcessing(engine::Dropdown* d) {
    SettingsPrefs().SetInt(FileKeys::PostProcessing.name, d->value);
}

}  // namespace game
