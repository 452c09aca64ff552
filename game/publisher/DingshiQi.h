#pragma once
// A tip timer: every 45 s of game time it shows its pop-up with the next tip and a native ad.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class DingshiQi : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> game;  // the tip pop-up
    float tiems = 0;                       // game seconds since the last showing
    static constexpr float kInterval = 45;

    static void Describe(engine::Fields<DingshiQi>& f);
    void Update() override;
};

}  // namespace game
