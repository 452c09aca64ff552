#pragma once
// Marks the wallet's clickable object; the puzzle reads presses on it.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class WalletMinigameInteract : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<WalletMinigameInteract>&) {}
};

}  // namespace game
