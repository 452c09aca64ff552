#pragma once
// Interface sounds by name. Each sound plays on its own copy of the template source, so clicks in quick
// succession do not cut each other off.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class AudioSource;
}

namespace game {

class UIAudioManager : public engine::Behaviour {
  public:
    static UIAudioManager* instance;
    engine::Ref<engine::AudioSource> ButtonClicked, ButtonHovered, ScreenChange, PanelOpen;

    static void Describe(engine::Fields<UIAudioManager>& f);
    void Awake() override;
    void OnDestroy() override;
    // "ButtonClicked", "ButtonHovered", "ScreenChange" or "PanelOpen"; any other name clicks.
    void Play(const std::string& soundString);
    static bool isAutismFilterOn();

  private:
    engine::Routine Retire(engine::Ref<engine::GameObject> copy, float seconds);
};

}  // namespace game
