#pragma once
// The small settings menu: a master level in decibels on the mixer, kept in the engine store.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Slider;
}

namespace game {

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
