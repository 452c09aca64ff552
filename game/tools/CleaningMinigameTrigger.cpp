/*
 * Keeps IsClean in step with the item's puzzle. CanRun needs it false, so opening clears it, while
 * closing or solving sets it and the puzzle cannot be run again.
 */
#include "game/tools/CleaningMinigameTrigger.h"

#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(CleaningMinigameTrigger);

void CleaningMinigameTrigger::Describe(engine::Fields<CleaningMinigameTrigger>& f) {
    using T = CleaningMinigameTrigger;
    f.Base<MinigameTrigger>()
        .Field("Indicator", &T::Indicator)
        .Field("IsClean", &T::IsClean)
        .Field("Id", &T::Id);
}

void CleaningMinigameTrigger::StoreInHost() {
    // OpenTrigger of the host returns this reference when a cleaning puzzle is solved.
    MinigameManager::Instance->CleaningItem = this;
}

void CleaningMinigameTrigger::OpenMinigame() {
    MinigameTrigger::OpenMinigame();
    IsClean = false;
}

void CleaningMinigameTrigger::CloseMinigame() {
    MinigameTrigger::CloseMinigame();
    IsClean = true;
}

void CleaningMinigameTrigger::Clean() {
    IsClean = true;
    PayReward(kReward);
    TellTutorial();
}

}  // namespace game
