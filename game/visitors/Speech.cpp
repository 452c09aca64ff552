/*
 * Computes the speech volume from the saved preferences and applies it to one audio source, on
 * Awake and again when the audio settings change.
 */
#include "game/visitors/Speech.h"

#include "engine/AudioSource.h"
#include "engine/Registry.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/Save.h"

namespace game {

CLAIMDESK_COMPONENT(Speech);

void Speech::Describe(engine::Fields<Speech>& f) {
    f.Field("source", &Speech::source).Method("OnAudioSettingsChanged", &Speech::OnAudioSettingsChanged);
}

float Speech::Volume(bool scaleDown) {
    float master = FileKeys::MasterVolume.fallback;
    float speech = FileKeys::SpeechVolume.fallback;
    // With no save loaded, both keys' fallback values are used.
    if (Save::instance) {
        master = Save::instance->PlayerPrefs.GetFloat(FileKeys::MasterVolume.name, master);
        speech = Save::instance->PlayerPrefs.GetFloat(FileKeys::SpeechVolume.name, speech);
    }
    // Each value is scaled by itself: 80 becomes 8, then 0.8, while 100 stops at exactly 1.
    if (scaleDown) {
        while (master > 1) master /= 10;
        while (speech > 1) speech /= 10;
    }
    return master * speech;
}

void Speech::Awake() {
    Apply(Volume(false));
}

void Speech::OnAudioSettingsChanged() {
    Apply(Volume(true));
}

void Speech::Apply(float volume) {
    // An unset source is looked up once and kept for later calls.
    if (!source) source = GetComponent<engine::AudioSource>();
    if (!source) return;
    source->volume = volume;
    source->soundGroup = "speech";
}

}  // namespace game
