#pragma once
// The desk's music switch: follows the object it was placed on and alternates the track when pressed.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class MusicPlayer : public engine::Behaviour {
  public:
    int index = 0;
    engine::Ref<engine::GameObject> obj;

    static void Describe(engine::Fields<MusicPlayer>& f);
    void Start() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
};

}  // namespace game
