/*
 * Sets the game manager's SafeCashRegister flag; nothing here clears it again.
 */
#include "game/tools/CashRegister.h"

#include "engine/Registry.h"
#include "game/deskday/GameManager.h"

namespace game {

CLAIMDESK_COMPONENT(CashRegister);

void CashRegister::Apply(GameManager& gm) {
    gm.SafeCashRegister = true;
}

}  // namespace game
