/*
 * Keeps a form's signing state. StoreInHost puts this trigger in the host's SignatureItem, which
 * the puzzle needs before it accepts strokes. Clean sets IsClean, which makes CanRun refuse the
 * form, then pays and raises security.
 */
#include "game/tools/SignatureMinigameTrigger.h"

#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(SignatureMinigameTrigger);

void SignatureMinigameTrigger::Describe(engine::Fields<SignatureMinigameTrigger>& f) {
    using T = SignatureMinigameTrigger;
    f.Base<MinigameTrigger>().Field("Indicator", &T::Indicator).Field("IsClean", &T::IsClean);
}

void SignatureMinigameTrigger::StoreInHost() {
    MinigameManager::Instance->SignatureItem = this;
}

void SignatureMinigameTrigger::OpenMinigame() {
    MinigameTrigger::OpenMinigame();
    IsClean = false;
}

void SignatureMinigameTrigger::Clean() {
    IsClean = true;
    PayReward(kReward);
    AddSecurity(1);
}

}  // namespace game
