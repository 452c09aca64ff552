/*
 * Adds the tool's own seconds to the manager's TimeAddition on the frame after the tool starts.
 */
#include "game/tools/WallClock.h"

#include "engine/Registry.h"
#include "game/deskday/GameManager.h"

namespace game {

CLAIMDESK_COMPONENT(WallClock);

void WallClock::Describe(engine::Fields<WallClock>& f) {
    f.Field("TimeAddition", &WallClock::TimeAddition);
}
void WallClock::Apply(GameManager& gm) {
    gm.TimeAddition += TimeAddition;
}

}  // namespace game
