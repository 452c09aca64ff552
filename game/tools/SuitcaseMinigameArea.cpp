/*
 * An empty component whose presence beside a collider is what the sticker's area check looks for.
 */
#include "game/tools/SuitcaseMinigameArea.h"

#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(SuitcaseMinigameArea);

}  // namespace game
