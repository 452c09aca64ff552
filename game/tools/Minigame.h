#pragma once
// Base of every puzzle's root behaviour: the two ways a puzzle ends. The host closes the panel (and
// destroys the puzzle) one second after either.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class Minigame : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<Minigame>& f);
    // CloseAllMinigames(true) of the host: the item's reward.
    void Win();
    // CloseAllMinigames(false) of the host: a failed bomb ends the game, other puzzles just close.
    void Lose();
};

}  // namespace game
