/*
 * Apply adds this tool's percent points to the game manager's MoneyMultiplier, so repeated calls
 * add up instead of replacing the value.
 */
#include "game/tools/SecurityCertificate.h"

#include "engine/Registry.h"
#include "game/deskday/GameManager.h"

namespace game {

CLAIMDESK_COMPONENT(SecurityCertificate);

void SecurityCertificate::Describe(engine::Fields<SecurityCertificate>& f) {
    f.Field("MoneyMultiplier", &SecurityCertificate::MoneyMultiplier);
}
void SecurityCertificate::Apply(GameManager& gm) {
    gm.MoneyMultiplier += MoneyMultiplier;
}

}  // namespace game
