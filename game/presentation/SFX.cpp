#include "game/presentation/SFX.h"

#include <algorithm>

#include "engine/AudioSource.h"
#include "engine/Registry.h"
#include "game/presentation/Music.h"
#include "game/presentation/Prefs.h"
#include "game/presentation/RandAudioPlayer.h"
#include "game/presentation/VolumeSetter.h"
#include "game/visitors/Speech.h"

namespace game {

CLAIMDESK_COMPONENT(SFX);

void SFX::Describe(engine::Fields<SFX>& f) {
    f.Field("sources", &SFX::sources)
        .Field("minPitch", &SFX::minPitch)
        .Field("maxPitch", &SFX::maxPitch)
        .Field("disableForAutismFilter", &SFX::disableForAutismFilter)
        .Field("includeChildren", &SFX::includeChildren)
        .Field("soundGroup", &SFX::soundGroup)
        .Method("OnAudioSettingsChanged", &SFX::OnAudioSettingsChanged);
}

namespace {
// A source another player owns (music, a voice, an ambient player, a one-time setter) or one already
// in a group is not taken again: its volume would be scaled twice.
bool Claimed(const engine::AudioSource& s) {
    const engine::GameObject& o = s.gameObject();
    return !s.soundGroup.empty() || o.GetComponent<Music>() || o.GetComponent<Speech>() ||
           o.GetComponent<VolumeSetter>() || o.GetComponent<RandAudioPlayer>();
}
}  // namespace

float SFX::Gain(bool scaleDown) {
    if (!scaleDown) return PrefFloat(FileKeys::MasterVolume) * PrefFloat(FileKeys::SoundEffects);
    return ScaledVolume(FileKeys::MasterVolume, FileKeys::MasterVolume.fallback) *
           ScaledVolume(FileKeys::SoundEffects, FileKeys::SoundEffects.fallback);
}

// In Awake as well as Start: a copy of a template may be played the moment it is made, before it
// starts. Start applies again, once every object of a loaded scene (the preference file's too) is awake.
void SFX::Awake() {
    if (includeChildren)
        for (engine::AudioSource* s : gameObject().GetComponentsInChildren<engine::AudioSource>(true))
            if (!Claimed(*s) &&
                std::none_of(sources.begin(), sources.end(), [s](const auto& r) { return r.get() == s; }))
                sources.emplace_back(s);
    sourceDefaultVolumes.resize(sources.size(), 1.0f);
    for (size_t i = 0; i < sources.size(); ++i) {
        if (!sources[i]) continue;
        sources[i]->soundGroup = soundGroup;
        sourceDefaultVolumes[i] = sources[i]->volume;
    }
    Apply(Gain(false));
}

void SFX::Start() {
    Apply(Gain(false));
}

void SFX::Apply(float gain) {
    for (size_t i = 0; i < sources.size() && i < sourceDefaultVolumes.size(); ++i)
        if (sources[i]) sources[i]->volume = disableForAutismFilter ? 0.0f : gain * sourceDefaultVolumes[i];
}

void SFX::OnAudioSettingsChanged() {
    Apply(Gain(true));
}

}  // namespace game
