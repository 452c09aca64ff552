#pragma once
// A floating reaction face over a customer: rises, plays a happy or angry voice, and goes.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class AudioClip;
}

namespace game {

class Emoji : public engine::Behaviour {
  public:
    float Speed = 1;  // world units per second, upwards
    std::vector<engine::AudioClip*> MaleClips;
    std::vector<engine::AudioClip*> FemaleClips;

    static void Describe(engine::Fields<Emoji>& f);
    void Update() override;
    // Plays a random clip of the gender and destroys the emoji after destroyTime seconds.
    void PlaySfx(bool female, float destroyTime);
};

}  // namespace game
