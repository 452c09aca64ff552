#pragma once
// Marks the target area of the suitcase puzzle.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class SuitcaseMinigameArea : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<SuitcaseMinigameArea>&) {}
};

}  // namespace game
