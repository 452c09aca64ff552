#pragma once
// A dirt spot of the cleaning puzzle (it has a collider): the sponge scrubs it off with a bubble.
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Prefab.h"

namespace game {

class CleaningMinigameDirt : public engine::Behaviour {
  public:
    engine::Prefab* Bubble = nullptr;  // the bubble effect made where the spot was
    static void Describe(engine::Fields<CleaningMinigameDirt>& f);
    // Bubble, then the spot is hidden.
    void Scrub();
};

}  // namespace game
