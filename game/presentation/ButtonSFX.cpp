/*
 * Registers the component, which adds no behaviour of its own.
 */
#include "game/presentation/ButtonSFX.h"

#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(ButtonSFX);

}  // namespace game
