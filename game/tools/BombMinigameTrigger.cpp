/*
 * Ties the bomb to the puzzle host, which calls Clean here when the puzzle is solved. A lost
 * puzzle never reaches Clean: the host ends the game instead.
 */
#include "game/tools/BombMinigameTrigger.h"

#include "engine/Registry.h"
#include "game/deskday/Item.h"

namespace game {

CLAIMDESK_COMPONENT(BombMinigameTrigger);

void BombMinigameTrigger::Describe(engine::Fields<BombMinigameTrigger>& f) {
    f.Base<MinigameTrigger>().Field("IndicatorObject", &BombMinigameTrigger::IndicatorObject);
}

void BombMinigameTrigger::StoreInHost() {
    MinigameManager::Instance->BombItem = this;
}

void BombMinigameTrigger::Clean() {
    // Payment and score come before the deletion starts.
    PayReward(kReward);
    AddSecurity(1);
    // The defused bomb goes where it lies.
    if (Item* it = OwnItem()) it->StartDelete(it->transform().position());
}

}  // namespace game
