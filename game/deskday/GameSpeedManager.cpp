#include "game/deskday/GameSpeedManager.h"

#include "engine/Registry.h"
#include "engine/Time.h"

namespace game {

CLAIMDESK_COMPONENT(GameSpeedManager);

void GameSpeedManager::Describe(engine::Fields<GameSpeedManager>& f) {
    using G = GameSpeedManager;
    f.Field("GameSpeedPauseActive", &G::GameSpeedPauseActive)
        .Field("GameSpeedPlayActive", &G::GameSpeedPlayActive)
        .Field("GameSpeedFastActive", &G::GameSpeedFastActive)
        .Field("GameSpeedFasterActive", &G::GameSpeedFasterActive)
        .Method("GameSpeedPause", &G::GameSpeedPause)
        .Method("GameSpeedPlay", &G::GameSpeedPlay)
        .Method("GameSpeedFast", &G::GameSpeedFast)
        .Method("GameSpeedFaster", &G::GameSpeedFaster);
}

void GameSpeedManager::Select(float scale, engine::GameObject* highlight) {
    engine::Time::timeScale = scale;
    for (engine::GameObject* o : {GameSpeedPauseActive.get(), GameSpeedPlayActive.get(),
                                  GameSpeedFastActive.get(), GameSpeedFasterActive.get()})
        if (o) o->SetActive(o == highlight);
}

void GameSpeedManager::GameSpeedPause() {
    Select(0, GameSpeedPauseActive);
}
void GameSpeedManager::GameSpeedPlay() {
    Select(1, GameSpeedPlayActive);
}
void GameSpeedManager::GameSpeedFast() {
    Select(4, GameSpeedFastActive);
}
void GameSpeedManager::GameSpeedFaster() {
    Select(8, GameSpeedFasterActive);
}

}  // namespace game
