/*
 * Drives the settings panel's widgets in small JSON scenes and checks where each choice lands: in
 * the stored preferences, in static state such as QualitySettings and Settings::lastWindowMode,
 * and in the volumes of AudioSources. The fixture builds a harness per test and resets the static
 * hooks, which outlive any scene. A scene with a Save object has to be loaded before the
 * preferences are touched. Some tests build their own scene without a panel to check what works
 * without one. The last test uses no fixture and follows a separate menu's slider into the audio
 * mixer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/PlayerPrefs.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "game/content/Configurator.h"
#include "game/content/Language.h"
#include "game/content/ShippedContent.h"
#include "game/persistence/Save.h"
#include "game/presentation/Music.h"
#include "game/presentation/Prefs.h"
#include "game/presentation/SFX.h"
#include "game/presentation/Settings.h"
#include "game/presentation/SettingsMenu.h"
#include "game/presentation/VolumeSetter.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

using namespace game;
using testing_support::Harness;

namespace {

// The extra text is pasted in straight after the quoted type, so it has to begin with a comma.
// Widget("Tips", "Toggle") gives {"name": "Tips", "components": [{"type": "RectTransform"},
// {"type": "Toggle"}]}.
std::string Widget(const std::string& name, const std::string& type, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": ")" + type +
           "\"" + extra + "}]}";
}

// Starts with the comma that Widget needs. Six entries let the tests pick an index past the known
// levels, such as 4 for graphics or 5 for shadows.
std::string SixOptions() {
    return R"(, "options": ["0", "1", "2", "3", "4", "5"])";
}

// A settings panel with every widget, one music player and one effect group, the way the menu has them.
std::string SettingsScene() {
    std::string w;
    for (const char* d : {"Language", "InputDevice", "CameraMode", "GraphicsQuality", "ShadowQuality",
                          "VFXQuality", "PostProcessing"})
        w += Widget(d, "Dropdown", SixOptions()) + ",";
    for (const char* t : {"TutorialToggle", "AutismFilter", "Fullscreen", "VSync", "Tips"})
        w += Widget(t, "Toggle") + ",";
    for (const char* s : {"CameraSensitivity", "MasterVolume", "TrackVolume", "SoundEffects", "SpeechVolume"})
        w += Widget(s, "Slider") + ",";
    // Drops the comma after the last widget, since the JSON array must not end with one.
    w.pop_back();
    std::string refs;
    // Each name is at once a field of the Settings component and the path of its widget, so this
    // list has to hold the same names as the three loops above. Each entry brings its own leading
    // comma because it follows RenderPipelineAssets.
    for (const char* n :
         {"Language", "InputDevice", "CameraMode", "GraphicsQuality", "ShadowQuality", "VFXQuality",
          "PostProcessing", "TutorialToggle", "AutismFilter", "Fullscreen", "VSync", "Tips",
          "CameraSensitivity", "MasterVolume", "TrackVolume", "SoundEffects", "SpeechVolume"})
        refs += std::string(", \"") + n + "\": \"Canvas/Settings/" + n + "\"";
    // Effects is authored at volume 0.8 so that the tests can tell scaling from overwriting: a
    // slider at 0.5 must give 0.4 there, but 0.5 on Music. The three pipeline names match quality
    // indexes 0 to 2.
    return R"({"objects": [
      {"name": "Services", "components": [{"type": "Save"}, {"type": "LocalizeManager"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Settings", "components": [{"type": "RectTransform"},
          {"type": "Settings", "RenderPipelineAssets": ["Low", "Medium", "High"])" +
           refs + R"(}],
         "children": [)" +
           w + R"(]},
        {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"},
                                         {"type": "Configurator", "Type": "Text", "Id": 4}]}]},
      {"name": "Music", "components": [{"type": "AudioSource", "playOnAwake": false}, {"type": "Music"}]},
      {"name": "Effects", "components": [{"type": "AudioSource", "volume": 0.8, "playOnAwake": false},
                                         {"type": "SFX", "sources": ["Effects"]}]},
      {"name": "Muted", "components": [{"type": "AudioSource", "playOnAwake": false},
                                       {"type": "SFX", "sources": ["Muted"], "disableForAutismFilter": true}]}
    ]})";
}

class SettingsPanel : public game::testing::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        // A fixed display size makes the full-screen size predictable on any machine.
        Settings::displayResolution = [] { return std::pair{2560, 1440}; };
        // Both are static, so a mode or window size left by an earlier test would otherwise show
        // up in this one.
        Settings::lastWindowMode = {};
        Settings::restoreWindowSize.reset();
    }
    void TearDown() override {
        // The scene goes first, while the temporary folder still exists. The pointer s is dead
        // from here on.
        h.reset();
        Settings::displayResolution = nullptr;
        // FakeWindow::Install leaves a lambda that points at a local of the test, so the hook has
        // to go back to the engine's own before another test runs.
        Settings::currentWindow = engine::Engine::Window;
        Settings::windowModeFromCommandLine = false;
        TempDataFolder::TearDown();
    }
    // The two steps let the components start before the static instance is read. A hook or flag
    // that the panel should see at start has to be set before this call.
    void Load() {
        h = std::make_unique<Harness>();
        h->LoadScene(SettingsScene());
        h->Step(2);
        s = Settings::instance;
        ASSERT_NE(s, nullptr);
    }
    // Needs a loaded scene with a Save component, so it cannot be called before Load or LoadScene.
    JsonPlayerPrefs& prefs() { return Save::instance->PlayerPrefs; }
    float Volume(const char* obj) { return h->Find(obj)->GetComponent<engine::AudioSource>()->volume; }
    std::unique_ptr<Harness> h;
    // Borrowed from the scene and set by Load; it stays null in tests that build their own scene.
    Settings* s = nullptr;
};

TEST_F(SettingsPanel, AnEmptyPreferenceFileShowsTheDefaultsAndAppliesThem) {
    Load();
    EXPECT_TRUE(s->TutorialToggle->isOn);
    EXPECT_EQ(s->InputDevice->value, 0);
    EXPECT_FLOAT_EQ(s->CameraSensitivity->value, 0.5f);
    EXPECT_FLOAT_EQ(s->MasterVolume->value, 1);
    EXPECT_FLOAT_EQ(s->TrackVolume->value, 0.5f);
    EXPECT_FLOAT_EQ(s->SoundEffects->value, 0.5f);
    EXPECT_FLOAT_EQ(s->SpeechVolume->value, 0.5f);
    EXPECT_FALSE(s->AutismFilter->isOn);
    EXPECT_TRUE(s->Fullscreen->isOn);
    // Index 2 is the last of the three pipeline names, hence "High" below.
    EXPECT_EQ(s->GraphicsQuality->value, 2);
    EXPECT_EQ(s->ShadowQuality->value, 2);
    EXPECT_EQ(QualitySettings::shadows, ShadowQuality::All);
    EXPECT_EQ(QualitySettings::renderPipeline, RenderPipelineAsset::Find("High"));
    EXPECT_EQ(QualitySettings::vSyncCount, 0);
    // Full screen takes its size from the displayResolution hook set in SetUp.
    EXPECT_TRUE(Settings::lastWindowMode.fullscreen);
    EXPECT_EQ(Settings::lastWindowMode.width, 2560);
    EXPECT_EQ(Settings::lastWindowMode.height, 1440);
    EXPECT_FLOAT_EQ(Volume("Music"), 0.5f);
    // Master 1 times effects 0.5 times the authored 0.8 gives 0.4.
    EXPECT_FLOAT_EQ(Volume("Effects"), 0.5f * 0.8f);
}

// The two kinds of component fall back differently when no key is stored: the Music player to 0.5,
// VolumeSetter to 1. No Settings object is in this scene, so neither value comes from a slider.
TEST_F(SettingsPanel, WithNothingStoredAFixedSourcePlaysAtFullVolumeWhilePlayersStartAtHalf) {
    h = std::make_unique<Harness>();
    h->LoadScene(R"({"objects": [
      {"name": "Services", "components": [{"type": "Save"}]},
      {"name": "Music", "components": [{"type": "AudioSource", "playOnAwake": false}, {"type": "Music"}]},
      {"name": "Fixed", "components": [{"type": "AudioSource", "playOnAwake": false},
                                       {"type": "VolumeSetter", "Type": "Music"}]},
      {"name": "Voice", "components": [{"type": "AudioSource", "playOnAwake": false},
                                       {"type": "VolumeSetter", "Type": "Speech"}]}]})");
    h->Step(2);
    EXPECT_FLOAT_EQ(Volume("Music"), 0.5f);
    EXPECT_FLOAT_EQ(Volume("Fixed"), 1.0f);
    prefs().SetFloat("MasterVolume", 0.5f);
    prefs().SetFloat("SpeechVolume", 0.5f);
    // The keys were written straight to the store, so SetVolume is called by hand to read them:
    // 0.5 master times 0.5 speech is 0.25.
    h->Find("Voice")->GetComponent<VolumeSetter>()->SetVolume();
    EXPECT_FLOAT_EQ(Volume("Voice"), 0.25f);
}

TEST_F(SettingsPanel, StoredValuesAreShownAndAppliedWhenThePanelOpens) {
    Load();
    // Load has already applied the defaults, so it is up to OpenPanel to read these values back
    // and apply them.
    prefs().SetInt("Fullscreen", 0);
    prefs().SetInt("ShadowQuality", 1);
    prefs().SetInt("GraphicsQuality", 0);
    prefs().SetFloat("TrackVolume", 0.2f);
    prefs().SetInt("VSync", 1);
    s->OpenPanel(1);
    EXPECT_FALSE(s->Fullscreen->isOn);
    // With no window size remembered, leaving full screen falls back to 1600 by 900.
    EXPECT_EQ(Settings::lastWindowMode.width, 1600);
    EXPECT_EQ(Settings::lastWindowMode.height, 900);
    EXPECT_EQ(QualitySettings::shadows, ShadowQuality::HardOnly);
    EXPECT_EQ(QualitySettings::renderPipeline, RenderPipelineAsset::Find("Low"));
    EXPECT_FLOAT_EQ(s->TrackVolume->value, 0.2f);
    EXPECT_FLOAT_EQ(Volume("Music"), 0.2f);
    // Vertical sync is shown but stays off.
    EXPECT_TRUE(s->VSync->isOn);
    EXPECT_EQ(QualitySettings::vSyncCount, 0);
}

// A stand-in window that follows the mode the settings ask for.
struct FakeWindow {
    engine::Engine::WindowState state;
    // The lambda keeps a pointer to this object, so the FakeWindow must stay alive and in place
    // for as long as the hook is called.
    void Install() {
        Settings::currentWindow = [this] { return std::optional(state); };
    }
    // Settings only records the mode it asks for. Until this copies it over, the hook goes on
    // reporting the old window.
    void Follow() {
        state.fullscreen = Settings::lastWindowMode.fullscreen;
        state.width = Settings::lastWindowMode.width;
        state.height = Settings::lastWindowMode.height;
    }
};

TEST_F(SettingsPanel, TheFullScreenBoxShowsTheWindowsModeAndLeavingRestoresTheWindowSize) {
    FakeWindow window{{false, 1100, 700}};
    window.Install();
    // Started with --windowed over a stored full screen: the box is clear, the stored choice kept.
    Settings::windowModeFromCommandLine = true;
    Load();
    EXPECT_FALSE(s->Fullscreen->isOn);
    // A missing key reads as 1 here, so the check fails if the windowed start was written back as
    // 0.
    EXPECT_EQ(prefs().GetInt("Fullscreen", 1), 1);
    // Leaves a window of 1100 by 700, the size that has to come back at the end of the test.
    s->Fullscreen->SetIsOn(true);
    window.Follow();
    EXPECT_EQ(Settings::lastWindowMode.width, 2560);
    // Reopening reads the window again, which by now reports full screen.
    s->OpenPanel(0);
    EXPECT_TRUE(s->Fullscreen->isOn);
    s->Fullscreen->SetIsOn(false);
    EXPECT_FALSE(Settings::lastWindowMode.fullscreen);
    // The remembered size wins over the 1600 by 900 used when none is known.
    EXPECT_EQ(Settings::lastWindowMode.width, 1100);
    EXPECT_EQ(Settings::lastWindowMode.height, 700);
}

TEST_F(SettingsPanel, EachChangeIsStoredAtOnceAndApplied) {
    Load();
    s->Fullscreen->SetIsOn(false);
    // The fallback -1 is a value no widget stores, so a key that was never written fails the
    // check.
    EXPECT_EQ(prefs().GetInt("Fullscreen", -1), 0);
    EXPECT_FALSE(Settings::lastWindowMode.fullscreen);
    EXPECT_EQ(Settings::lastWindowMode.width, 1600);
    EXPECT_EQ(Settings::lastWindowMode.height, 900);
    s->Fullscreen->SetIsOn(true);
    EXPECT_EQ(Settings::lastWindowMode.width, 2560);

    // Pairs each dropdown with its key. The input device is stored as "inputMode", while the other
    // keys match their widget names. The table copies pointers out of s, so it has to be built
    // after Load.
    struct Case {
        engine::Dropdown* d;
        const char* key;
        int value;
    } cases[] = {{s->InputDevice, "inputMode", 2},           {s->CameraMode, "CameraMode", 1},
                 {s->GraphicsQuality, "GraphicsQuality", 1}, {s->ShadowQuality, "ShadowQuality", 0},
                 {s->VFXQuality, "VFXQuality", 1},           {s->PostProcessing, "PostProcessing", 0}};
    for (const Case& c : cases) {
        c.d->SetValue(c.value);
        EXPECT_EQ(prefs().GetInt(c.key, -1), c.value) << c.key;
    }
    // The loop left graphics at 1 and shadows at 0, which select the second pipeline and no
    // shadows.
    EXPECT_EQ(QualitySettings::renderPipeline, RenderPipelineAsset::Find("Medium"));
    EXPECT_EQ(QualitySettings::shadows, ShadowQuality::Disable);
    s->ShadowQuality->SetValue(5);  // anything past 1 casts every shadow
    EXPECT_EQ(QualitySettings::shadows, ShadowQuality::All);

    s->TutorialToggle->SetIsOn(false);
    s->AutismFilter->SetIsOn(true);
    s->VSync->SetIsOn(true);
    EXPECT_TRUE(s->Tips->isOn) << "tips are on until switched off";
    s->Tips->SetIsOn(false);
    EXPECT_EQ(prefs().GetInt("Tips", -1), 0);
    EXPECT_EQ(prefs().GetInt("TutorialToggle", -1), 0);
    EXPECT_EQ(prefs().GetInt("AutismFilter", -1), 1);
    EXPECT_EQ(prefs().GetInt("VSync", -1), 1);
    s->CameraSensitivity->SetValue(0.8f);
    EXPECT_FLOAT_EQ(prefs().GetFloat("CameraSensitivity", -1), 0.8f);
}

TEST_F(SettingsPanel, AnUnknownQualityLevelKeepsTheOneInUse) {
    Load();
    // Level 1 is chosen first so that the level in use differs from the default. If an unknown
    // level fell back to the default, the last check would find "High" and not "Medium".
    s->GraphicsQuality->SetValue(1);
    s->GraphicsQuality->SetValue(4);  // the list has three levels
    // The raw index is stored even though no pipeline matches it.
    EXPECT_EQ(prefs().GetInt("GraphicsQuality", -1), 4);
    EXPECT_EQ(QualitySettings::renderPipeline, RenderPipelineAsset::Find("Medium"));
}

TEST_F(SettingsPanel, VolumeChangesReachThePlayersOfTheirKind) {
    Load();
    s->MasterVolume->SetValue(0.5f);
    EXPECT_FLOAT_EQ(prefs().GetFloat("MasterVolume", -1), 0.5f);
    // Master 0.5 times track 0.5 is 0.25. Effects also carries its authored 0.8, which makes 0.2.
    EXPECT_FLOAT_EQ(Volume("Music"), 0.25f);
    EXPECT_FLOAT_EQ(Volume("Effects"), 0.25f * 0.8f);
    s->SoundEffects->SetValue(1);
    // Only the effects factor rose to 1, so this becomes 0.4 while the music keeps its 0.25.
    EXPECT_FLOAT_EQ(Volume("Effects"), 0.5f * 0.8f);
    EXPECT_FLOAT_EQ(Volume("Music"), 0.25f);
    // The group muted for the sensory filter stays silent.
    EXPECT_FLOAT_EQ(Volume("Muted"), 0);
    // Old files kept percentages: 50 reads as 0.5 on a change.
    prefs().SetFloat("TrackVolume", 50);
    // Moves the music away from 0.25 (0.5 times 0.9 is 0.45), so the final check cannot pass on a
    // leftover value.
    s->TrackVolume->SetValue(0.9f);
    prefs().SetFloat("TrackVolume", 50);
    // Writing the key directly bypasses the slider, so the player is told to read it again: 50
    // counts as 0.5, times master 0.5 is 0.25.
    Music::Instance->OnAudioSettingsChanged();
    EXPECT_FLOAT_EQ(Volume("Music"), 0.25f);
}

TEST_F(SettingsPanel, AnyLanguageChoiceStoresTheEditionsLanguageAndReappliesTexts) {
    // The texts have to be loaded before the scene, since the title gets its text by id.
    ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    Load();
    prefs().SetInt("Language", 0);  // a file from an English build
    h->Find("Canvas/Title")->GetComponent<Configurator>()->Configurate(0);
    auto* title = h->Find("Canvas/Title")->GetComponent<engine::Text>();
    std::string before = title->text;
    // Index 3 is picked but 4 is stored: the choice triggers the write without deciding the value.
    s->Language->SetValue(3);
    EXPECT_EQ(prefs().GetInt("Language", -1), 4);
    // An empty text would make the comparison below pass without showing that a translation was
    // found.
    ASSERT_FALSE(before.empty());
    EXPECT_NE(title->text, before);  // now in Simplified Chinese
    s->OpenPanel(0);
    // The dropdown shows its first entry although 4 is stored, so its index is not the language
    // number.
    EXPECT_EQ(s->Language->value, 0);
    EXPECT_EQ(prefs().GetInt("Language", -1), 4);
    // A run started for English stores English whatever is chosen.
    PinRunLanguage(0);
    s->Language->SetValue(2);
    EXPECT_EQ(prefs().GetInt("Language", -1), 0);
    // The pin does not belong to the scene, so it is lifted here for the tests that follow.
    PinRunLanguage(std::nullopt);
}

TEST_F(SettingsPanel, BootWithoutASettingsObjectAppliesWindowAndShadowsAndReadsTheEditionsLanguage) {
    h = std::make_unique<Harness>();
    h->LoadScene(R"({"objects": [{"name": "Services", "components": [{"type": "Save"}]}]})");
    prefs().SetInt("Fullscreen", 0);
    prefs().SetInt("ShadowQuality", 0);
    // Static, so it works with no Settings instance; it needs only the Save object loaded above.
    Settings::BootStoredSettings();
    EXPECT_EQ(Settings::lastWindowMode.width, 1600);
    EXPECT_EQ(QualitySettings::shadows, ShadowQuality::Disable);
    EXPECT_FALSE(prefs().HasKey("Language"));  // its writers are the pause manager and the settings
    // The language is 4 with no key stored, and reading it must not create the key.
    EXPECT_EQ(CurrentLanguage(), 4);
}

TEST(SettingsMenuVolume, TheMixerLevelIsInDecibelsAndNeverBelowMinus100) {
    Harness h;
    // This menu reads engine::PlayerPrefs rather than the Save store. Clearing comes before the
    // scene loads, because the menu applies its stored level when it starts.
    engine::PlayerPrefs::DeleteAll();
    h.LoadScene(
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
      "children": [{"name": "Slider", "components": [{"type": "RectTransform"}, {"type": "Slider", "maxValue": 100}]},
                   {"name": "Menu", "components": [{"type": "SettingsMenu", "AudioSlider": "Canvas/Slider"}]}]}]})");
    h.Step(2);
    auto* menu = h.Find("Canvas/Menu")->GetComponent<SettingsMenu>();
    // Starts away from the expected 0, so an untouched variable would not pass.
    float db = 1;
    ASSERT_TRUE(engine::AudioMixer::GetFloat("MasterVolume", db));
    EXPECT_NEAR(db, 0, 1e-4);  // nothing stored: 100
    // The levels fit 20 * log10(value / 100): 10 gives -20 and 100 gives 0. Both 0 and 0.5 are
    // replaced by 0.001, which gives -100; the logarithm of 0 itself would have no finite value.
    struct {
        float in, stored, decibels;
    } cases[] = {{0, 0.001f, -100}, {0.5f, 0.001f, -100}, {10, 10, -20}, {100, 100, 0}};
    for (auto c : cases) {
        menu->SetVolume(c.in);
        EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("SavedMasterVolume", -1), c.stored) << c.in;
        ASSERT_TRUE(engine::AudioMixer::GetFloat("MasterVolume", db));
        EXPECT_NEAR(db, c.decibels, 1e-3) << c.in;
        // The slider shows the corrected value, not the one passed in.
        EXPECT_FLOAT_EQ(menu->AudioSlider->value, c.stored);
    }
    // The mixer's levels are static and would carry over into later tests.
    engine::AudioMixer::Reset();
}

}  // namespace
