/*
 * Registers the component, whose whole behaviour is inline in its header.
 */
#include "game/campaign/MapAnimationController.h"

#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(MapAnimationController);

}  // namespace game
