#pragma once
// The sounds of interface buttons (a button's own handlers; the scene wires the sounds).
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class ButtonSFX : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<ButtonSFX>&) {}
};

}  // namespace game
