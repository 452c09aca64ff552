#pragma once
// A group of effect sources kept at master x effects volume x each source's authored volume; a group
// marked for the sensory filter stays silent. Interface and ambient sounds are groups too (they follow
// the effects slider), told apart by their sound group in the sound log.
#include <string>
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
    // Also holds every sound source in this object's tree that no other player claims (templates of
    // items and tools carry one group for all their sources).
    bool includeChildren = false;
    std::string soundGroup = "effects";  // the tag its sources carry in the sound log

    static void Describe(engine::Fields<SFX>& f);
    void Awake() override;
    void Start() override;
    // master x effects as stored, each value above 1 brought down by tens when scaleDown.
    static float Gain(bool scaleDown);
    void OnAudioSettingsChanged();

  private:
    void Apply(float gain);
};

}  // namespace game
