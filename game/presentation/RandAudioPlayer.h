#pragma once
// Plays a clip from its list at random intervals of game time.
#include <vector>

#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class AudioSource;
}

namespace game {

class RandAudioPlayer : public engine::Behaviour {
  public:
    float MinTime = 5, MaxTime = 15;
    std::vector<engine::AudioClip*> Clips;
    engine::Ref<engine::AudioSource> source;

    static void Describe(engine::Fields<RandAudioPlayer>& f);
    void Start() override;
    void PlayAudio();
};

}  // namespace game
