/*
 * Links the desk wallet to its puzzle: StoreInHost publishes this trigger, through which
 * WalletMinigame finds the item's look, and Clean pays kReward.
 */
#include "game/tools/WalletMinigameTrigger.h"

#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(WalletMinigameTrigger);

void WalletMinigameTrigger::Describe(engine::Fields<WalletMinigameTrigger>& f) {
    f.Base<MinigameTrigger>().Field("IndicatorObject", &WalletMinigameTrigger::IndicatorObject);
}

void WalletMinigameTrigger::StoreInHost() {
    MinigameManager::Instance->WalletItem = this;
}

void WalletMinigameTrigger::Clean() {
    PayReward(kReward);
}

}  // namespace game
