/*
 * Adds its own amount to the game manager's TipPossibility, so boxes of 5 and 10 raise it by 15.
 */
#include "game/tools/TipBox.h"

#include "engine/Registry.h"
#include "game/deskday/GameManager.h"

namespace game {

CLAIMDESK_COMPONENT(TipBox);

void TipBox::Describe(engine::Fields<TipBox>& f) {
    f.Field("TipPossibility", &TipBox::TipPossibility);
}
void TipBox::Apply(GameManager& gm) {
    gm.TipPossibility += TipPossibility;
}

}  // namespace game
