#pragma once
// Sets one sound source once, at start, to master x its kind's volume (full volume when nothing is stored).
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class AudioSource;
class Slider;
}  // namespace engine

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

// The small settings menu: a master level in decibels on the mixer, kept in the engine store.
class SettingsMenu : public engine::Behaviour {
  public:
    engine::Ref<engine::Slider> AudioSlider;  // full value 100
    std::string AudioMixer = "MasterVolume";  // the mixer's exposed parameter

    static void Describe(engine::Fields<SettingsMenu>& f);
    void Start() override;
    void SetVolume(float volume);
    void SetVolumeFromSlider();
    void RefreshSlider(float volume);
    void LangEn();
    void LangTr();
};

}  // namespace game
