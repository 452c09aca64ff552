#pragma once
// The voice volume of one audio source: master volume times speech volume from the preference file.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class AudioSource;
}

namespace game {

class Speech : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioSource> source;  // the object's own source when unset

    static void Describe(engine::Fields<Speech>& f);
    void Awake() override;
    // Called on every Speech when a volume setting changes.
    void OnAudioSettingsChanged();
    // Master x speech volume as stored; each read value above 1 is brought down by tens first
    // (older settings stored percentages).
    static float Volume(bool scaleDown);

  private:
    void Apply(float volume);
};

}  // namespace game
