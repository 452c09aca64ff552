#pragma once
// The scene's background music: one track chosen at random, started after a delay, at master x music volume.
#include <vector>

#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class AudioSource;
}

namespace game {

class Music : public engine::Behaviour {
  public:
    static Music* Instance;
    engine::Ref<engine::AudioSource> source;
    int musicStartDelay = 0;  // seconds of game time
    std::vector<engine::AudioClip*> musics;

    static void Describe(engine::Fields<Music>& f);
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void OnAudioSettingsChanged();
    engine::Routine PlayMusic();
};

}  // namespace game
