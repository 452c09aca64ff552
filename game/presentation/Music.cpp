/*
 * Chooses a clip in Start, sets the volume from the master and track settings, and plays the clip
 * after musicStartDelay seconds. OnAudioSettingsChanged recomputes the volume later without
 * touching the clip or the playback. Awake has to settle the source first, since Start gives up
 * without one.
 */
#include "game/presentation/Music.h"

#include "engine/AudioSource.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "game/presentation/Prefs.h"

namespace game {

Music* Music::Instance = nullptr;
CLAIMDESK_COMPONENT(Music);

void Music::Describe(engine::Fields<Music>& f) {
    f.Field("source", &Music::source)
        .Field("musicStartDelay", &Music::musicStartDelay)
        .Field("musics", &Music::musics)
        .Method("OnAudioSettingsChanged", &Music::OnAudioSettingsChanged);
}

void Music::Awake() {
    Instance = this;
    if (!source) source = GetComponent<engine::AudioSource>();
    if (source) source->soundGroup = "music";
}
void Music::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Music::Start() {
    if (!source) return;
    source->volume = PrefFloat(FileKeys::MasterVolume) * PrefFloat(FileKeys::TrackVolume);
    // With no musics listed, the clip already set on the source is kept.
    if (!musics.empty()) source->clip = musics[engine::Random::Range(0, static_cast<int>(musics.size()))];
    StartRoutine(PlayMusic());
}

engine::Routine Music::PlayMusic() {
    co_await engine::Seconds(static_cast<float>(musicStartDelay));
    // Tested again here because the source or its clip may have changed during the delay.
    if (source && source->clip) source->Play();
}

void Music::OnAudioSettingsChanged() {
    if (source)
        source->volume = ScaledVolume(FileKeys::MasterVolume, FileKeys::MasterVolume.fallback) *
                         ScaledVolume(FileKeys::TrackVolume, FileKeys::TrackVolume.fallback);
}

}  // namespace game
