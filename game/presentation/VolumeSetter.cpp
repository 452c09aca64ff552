/*
 * Works out one audio source's volume from the stored preferences and files the source under a
 * matching sound group. Start finds the source and applies the values; SetVolume is also bound by
 * name, so it can be run again after a preference changes.
 */
#include "game/presentation/VolumeSetter.h"

#include "engine/AudioSource.h"
#include "engine/Registry.h"
#include "game/presentation/Prefs.h"

namespace game {

namespace {
// Runs during static initialisation. The names must stay in the order of VolumeType's values.
const bool kEnumNames = [] {
    engine::EnumNames::Register<VolumeType>({"Music", "Sfx", "Speech"});
    return true;
}();
}  // namespace

CLAIMDESK_COMPONENT(VolumeSetter);

void VolumeSetter::Describe(engine::Fields<VolumeSetter>& f) {
    f.Field("Type", &VolumeSetter::Type)
        .Field("source", &VolumeSetter::source)
        .Method("SetVolume", &VolumeSetter::SetVolume);
}

void VolumeSetter::Start() {
    // A source assigned in the data wins over the one on this object.
    if (!source) source = GetComponent<engine::AudioSource>();
    SetVolume();
}

void VolumeSetter::SetVolume() {
    if (!source) return;
    // Sfx is the fallback branch here and in the group choice below, so a new kind needs a case in
    // both.
    const char* kind = Type == VolumeType::Music    ? FileKeys::TrackVolume.name
                       : Type == VolumeType::Speech ? FileKeys::SpeechVolume.name
                                                    : FileKeys::SoundEffects.name;
    // Master 0.5 with a stored kind volume of 0.8 gives 0.4; with no stored kind volume it gives
    // 0.5.
    source->volume = PrefFloat(FileKeys::MasterVolume) * SettingsPrefs().GetFloat(kind, 1.0f);
    source->soundGroup = Type == VolumeType::Music    ? "music"
                         : Type == VolumeType::Speech ? "speech"
                                                      : "effects";
}

}  // namespace game
