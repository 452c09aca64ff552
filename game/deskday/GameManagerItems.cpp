// The parts of the game manager that handle desk objects. Until the conveyor and the desk objects
// land these do nothing: no waves arrive, barriers and the tooltip stay as authored.
#include "game/deskday/GameManager.h"

namespace game {

engine::Routine GameManager::NewItem() { co_return; }

float GameManager::TemplateValueOfId(int) const { return 0; }

void GameManager::ItemBarrierControl() {}

void GameManager::ShowItemName() {}

}  // namespace game
