/*
 * Links the phone item to its puzzle: StoreInHost puts this trigger in the host's PhoneItem, and
 * Clean pays kReward through PayReward.
 */
#include "game/tools/PhoneMinigameTrigger.h"

#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(PhoneMinigameTrigger);

void PhoneMinigameTrigger::Describe(engine::Fields<PhoneMinigameTrigger>& f) {
    f.Base<MinigameTrigger>().Field("IndicatorObject", &PhoneMinigameTrigger::IndicatorObject);
}

void PhoneMinigameTrigger::StoreInHost() {
    MinigameManager::Instance->PhoneItem = this;
}

void PhoneMinigameTrigger::Clean() {
    PayReward(kReward);
}

}  // namespace game
