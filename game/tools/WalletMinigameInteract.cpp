/*
 * Registers the marker that WalletMinigame looks for under the pointer.
 */
#include "game/tools/WalletMinigameInteract.h"

#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(WalletMinigameInteract);

}  // namespace game
