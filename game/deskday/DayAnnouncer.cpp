/*
 * Registers DayAnnouncer as a component; its behaviour is in the header.
 */
#include "game/deskday/DayAnnouncer.h"

#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(DayAnnouncer);

}  // namespace game
