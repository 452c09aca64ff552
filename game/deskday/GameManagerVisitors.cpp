// The visitor scheduler of the game manager. Until customers exist nobody comes to the counter.
#include "game/deskday/GameManager.h"

namespace game {

void GameManager::NewHuman() {}

}  // namespace game
