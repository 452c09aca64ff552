/*
 * Turns a puzzle's two endings into one host call with true or false; while there is no host, both
 * do nothing.
 */
#include "game/tools/Minigame.h"

#include "game/tools/MinigameManager.h"

namespace game {

void Minigame::Describe(engine::Fields<Minigame>& f) {
    f.Method("Win", &Minigame::Win).Method("Lose", &Minigame::Lose);
}

void Minigame::Win() {
    if (MinigameManager::Instance) MinigameManager::Instance->CloseAllMinigames(true);
}

void Minigame::Lose() {
    if (MinigameManager::Instance) MinigameManager::Instance->CloseAllMinigames(false);
}

}  // namespace game
