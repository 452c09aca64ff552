/*
 * The goal moves and hides as a pipe does; randomHeight_ must be cleared before the base Start,
 * which would otherwise shift its height.
 */
#include "game/tools/PhoneMinigameFinish.h"

#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(PhoneMinigameFinish);

void PhoneMinigameFinish::Describe(engine::Fields<PhoneMinigameFinish>& f) {
    f.Base<PhoneMinigamePipe>();
}

void PhoneMinigameFinish::Start() {
    randomHeight_ = false;
    PhoneMinigamePipe::Start();
}

}  // namespace game
