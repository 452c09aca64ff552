/*
 * Plays a randomly picked clip, then schedules the next one, so that after Start each PlayAudio
 * call keeps the chain going.
 */
#include "game/presentation/RandAudioPlayer.h"

#include "engine/AudioSource.h"
#include "engine/Random.h"
#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(RandAudioPlayer);

void RandAudioPlayer::Describe(engine::Fields<RandAudioPlayer>& f) {
    f.Field("MinTime", &RandAudioPlayer::MinTime)
        .Field("MaxTime", &RandAudioPlayer::MaxTime)
        .Field("Clips", &RandAudioPlayer::Clips)
        .Field("source", &RandAudioPlayer::source)
        .Method("PlayAudio", &RandAudioPlayer::PlayAudio);
}

void RandAudioPlayer::Start() {
    if (!source) source = GetComponent<engine::AudioSource>();
    if (source) source->soundGroup = "ambient";
    // The first clip also waits a random interval, so nothing sounds at once.
    Invoke(&RandAudioPlayer::PlayAudio, engine::Random::Range(MinTime, MaxTime));
}

void RandAudioPlayer::PlayAudio() {
    if (source && !Clips.empty()) {
        source->clip = Clips[engine::Random::Range(0, static_cast<int>(Clips.size()))];
        source->Play();
    }
    // Scheduled outside the condition: a missing source or an empty list skips one turn without
    // ending the chain.
    Invoke(&RandAudioPlayer::PlayAudio, engine::Random::Range(MinTime, MaxTime));
}

}  // namespace game
