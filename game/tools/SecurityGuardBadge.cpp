/*
 * Apply sets a plain flag, so applying it again changes nothing. Start first hands the two shop
 * shapes to ShowOpenInShop, then runs the base Start.
 */
#include "game/tools/SecurityGuardBadge.h"

#include "engine/Physics.h"
#include "engine/Registry.h"
#include "game/deskday/GameManager.h"

namespace game {

CLAIMDESK_COMPONENT(SecurityGuardBadge);

void SecurityGuardBadge::Describe(engine::Fields<SecurityGuardBadge>& f) {
    f.Field("Open", &SecurityGuardBadge::Open).Field("Close", &SecurityGuardBadge::Close);
}
void SecurityGuardBadge::Start() {
    ShowOpenInShop(Open.get(), Close.get());
    ToolAbilityBase::Start();
}
void SecurityGuardBadge::Apply(GameManager& gm) {
    gm.AutoMinigame = true;
}

}  // namespace game
