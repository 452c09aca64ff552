#pragma once
// A group of effect sources kept at master x effects volume x each source's authored volume; a group
// marked for the sensory filter stays silent.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class AudioSource;
}

namespace game {

class SFX : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::AudioSource>> sources;
    std::vector<float> sourceDefaultVolumes;
    float minPitch = 1, maxPitch = 1;
    bool disableForAutismFilter = false;

    static void Describe(engine::Fields<SFX>& f);
    void Start() override;
    void OnAudioSettingsChanged();
};

}  // namespace game
