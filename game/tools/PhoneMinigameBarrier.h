#pragma once
// A collider of the phone puzzle that ends the flight with failure.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class PhoneMinigameBarrier : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<PhoneMinigameBarrier>&) {}
};

}  // namespace game
