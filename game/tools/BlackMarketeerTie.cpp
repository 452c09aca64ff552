/*
 * Sets one flag on the game manager; applying it again changes nothing more.
 */
#include "game/tools/BlackMarketeerTie.h"

#include "engine/Registry.h"
#include "game/deskday/GameManager.h"

namespace game {

CLAIMDESK_COMPONENT(BlackMarketeerTie);

void BlackMarketeerTie::Apply(GameManager& gm) {
    gm.EasyBlackMinigames = true;
}

}  // namespace game
