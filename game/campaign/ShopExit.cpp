/*
 * Opens the curtain on arrival and, on the first Leave, closes it and loads scene 3 a second
 * later. leaving_ is never reset, so further calls start no second load.
 */
#include "game/campaign/ShopExit.h"

#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/presentation/Curtain.h"

namespace game {

CLAIMDESK_COMPONENT(ShopExit);

void ShopExit::Start() {
    engine::Time::timeScale = 1;
    if (Curtain::Instance) Curtain::Instance->Open();
}

void ShopExit::Leave() {
    if (leaving_) return;
    leaving_ = true;
    StartRoutine(LeaveRoutine());
}

engine::Routine ShopExit::LeaveRoutine() {
    if (Curtain::Instance) Curtain::Instance->Close();
    co_await engine::Seconds(1);
    engine::SceneManager::Load(3);
}

}  // namespace game
