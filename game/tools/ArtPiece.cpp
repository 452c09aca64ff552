/*
 * Adds its percent points to the game manager's WaitMultiplier. Because it adds rather than
 * assigns, several such tools stack.
 */
#include "game/tools/ArtPiece.h"

#include "engine/Registry.h"
#include "game/deskday/GameManager.h"

namespace game {

CLAIMDESK_COMPONENT(ArtPiece);

void ArtPiece::Describe(engine::Fields<ArtPiece>& f) {
    f.Field("WaitMultiplier", &ArtPiece::WaitMultiplier);
}
void ArtPiece::Apply(GameManager& gm) {
    gm.WaitMultiplier += WaitMultiplier;
}

}  // namespace game
