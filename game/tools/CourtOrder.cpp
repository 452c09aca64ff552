/*
 * Sets the game manager's IgnoreHouse flag and writes a log line each time the ability is applied.
 */
#include "game/tools/CourtOrder.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "game/deskday/GameManager.h"

namespace game {

CLAIMDESK_COMPONENT(CourtOrder);

void CourtOrder::Apply(GameManager& gm) {
    gm.IgnoreHouse = true;
    engine::Log::Info("Court order on the desk: unpaid house money no longer ends the campaign");
}

}  // namespace game
