/*
 * Registers the movable desk paper and describes its two flags on top of the fields it shares with
 * DeskMovement.
 */
#include "game/deskday/GeneralMovement.h"
#include "game/deskday/DeskMovement.h"

#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(GeneralMovement);

void GeneralMovement::Describe(engine::Fields<GeneralMovement>& f) {
    f.Base<DeskMovement>()
        .Field("IsNote", &GeneralMovement::IsNote)
        .Field("Trashable", &GeneralMovement::Trashable);
}

}  // namespace game
