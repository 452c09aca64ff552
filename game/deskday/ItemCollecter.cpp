/*
 * Registers the receiver base, whose default hand-over ignores the item.
 */
#include "game/deskday/ItemCollecter.h"

#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(ItemCollecter);

void ItemCollecter::GetItem(Item*) {}

}  // namespace game
