#include "game/presentation/SFX.h"

#include "engine/AudioSource.h"
#include "engine/Registry.h"
#include "game/presentation/Prefs.h"

namespace game {

CLAIMDESK_COMPONENT(SFX);

void SFX::Describe(engine::Fields<SFX>& f) {
    f.Field("sources", &SFX::sources)
        .Field("minPitch", &SFX::minPitch)
        .Field("maxPitch", &SFX::maxPitch)
        .Field("disableForAutismFilter", &SFX::disableForAutismFilter)
        .Method("OnAudioSettingsChanged", &SFX::OnAudioSettingsChanged);
}

void SFX::Start() {
    sourceDefaultVolumes.resize(sources.size(), 1.0f);
    float gain = PrefFloat(FileKeys::MasterVolume) * PrefFloat(FileKeys::SoundEffects);
    for (size_t i = 0; i < sources.size(); ++i) {
        if (!sources[i]) continue;
        sourceDefaultVolumes[i] = sources[i]->volume;
        sources[i]->volume = disableForAutismFilter ? 0.0f : gain * sourceDefaultVolumes[i];
    }
}

void SFX::OnAudioSettingsChanged() {
    float gain = ScaledVolume(FileKeys::MasterVolume, FileKeys::MasterVolume.fallback) *
                 ScaledVolume(FileKeys::SoundEffects, FileKeys::SoundEffects.fallback);
    for (size_t i = 0; i < sources.size() && i < sourceDefaultVolumes.size(); ++i)
        if (sources[i]) sources[i]->volume = disableForAutismFilter ? 0.0f : gain * sourceDefaultVolumes[i];
}

}  // namespace game
