/*
 * Registers the barrier, which has no behaviour of its own: the bird looks for this type on what
 * it touches.
 */
#include "game/tools/PhoneMinigameBarrier.h"

#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(PhoneMinigameBarrier);

}  // namespace game
