/*
 * Keeps one volume number in step between the slider, the engine's preference store and the mixer.
 * Start sends the stored value through SetVolume, the same path that SetVolumeFromSlider takes,
 * and the two language methods only store a number.
 */
#include "game/presentation/SettingsMenu.h"

#include <cmath>

#include "engine/Audio.h"
#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "engine/UIWidgets.h"
#include "game/persistence/PrefKeys.h"

namespace game {

CLAIMDESK_COMPONENT(SettingsMenu);

void SettingsMenu::Describe(engine::Fields<SettingsMenu>& f) {
    using S = SettingsMenu;
    f.Field("AudioSlider", &S::AudioSlider)
        .Field("AudioMixer", &S::AudioMixer)
        .Method("SetVolume", &S::SetVolume)
        .Method("SetVolumeFromSlider", &S::SetVolumeFromSlider)
        .Method("RefreshSlider", &S::RefreshSlider)
        .Method("LangEn", &S::LangEn)
        .Method("LangTr", &S::LangTr);
}

void SettingsMenu::Start() {
    SetVolume(engine::PlayerPrefs::GetFloat(EngineKeys::SavedMasterVolume.name,
                                            EngineKeys::SavedMasterVolume.fallback));
}

void SettingsMenu::SetVolume(float volume) {
    // log10 of 0 is minus infinity: the quietest level is -100 dB.
    if (!(volume >= 1)) volume = 0.001f;
    // NaN fails the test above too and has become 0.001. The slider moves without notifying, so a
    // handler tied to it cannot call SetVolume again.
    RefreshSlider(volume);
    engine::PlayerPrefs::SetFloat(EngineKeys::SavedMasterVolume.name, volume);
    // Turns percent into decibels: 100 gives 0 dB, 50 about -6 dB, and 0.001 gives 20 x
    // log10(0.00001) = -100 dB.
    engine::AudioMixer::SetFloat(AudioMixer, 20.0f * std::log10(volume / 100.0f));
}

void SettingsMenu::SetVolumeFromSlider() {
    if (AudioSlider) SetVolume(AudioSlider->value);
}

void SettingsMenu::RefreshSlider(float volume) {
    if (AudioSlider) AudioSlider->SetValueWithoutNotify(volume);
}

void SettingsMenu::LangEn() {
    engine::PlayerPrefs::SetInt(EngineKeys::Language.name, 0);
}
void SettingsMenu::LangTr() {
    engine::PlayerPrefs::SetInt(EngineKeys::Language.name, 1);
}

}  // namespace game
