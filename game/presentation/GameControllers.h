#pragma once
// Pad detection every 5 s that switches the input hints between keyboard and Xbox pictures.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class GameControllers : public engine::Behaviour {
  public:
    bool connected = false;
    float ControllerCheckInterval = 5;  // the check runs every 5 s whatever this says
    static constexpr float kInterval = 5;
    static void Describe(engine::Fields<GameControllers>& f);
    void Start() override;
    engine::Routine CheckForControllers();
};

}  // namespace game
