#pragma once
// Sets one sound source once, at start, to master x its kind's volume (full volume when nothing is stored).
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class AudioSource;
}

namespace game {

enum class VolumeType { Music, Sfx, Speech };

class VolumeSetter : public engine::Behaviour {
  public:
    VolumeType Type = VolumeType::Sfx;
    engine::Ref<engine::AudioSource> source;

    static void Describe(engine::Fields<VolumeSetter>& f);
    void Start() override;
    void SetVolume();
};

}  // namespace game
