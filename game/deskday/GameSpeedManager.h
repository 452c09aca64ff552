#pragma once
// The four game-speed buttons: pause, play, fast (4x), faster (8x).
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class GameSpeedManager : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> GameSpeedPauseActive, GameSpeedPlayActive, GameSpeedFastActive,
        GameSpeedFasterActive;
    static void Describe(engine::Fields<GameSpeedManager>& f);
    void GameSpeedPause();
    void GameSpeedPlay();
    void GameSpeedFast();
    void GameSpeedFaster();

  private:
    void Select(float scale, engine::GameObject* highlight);
};

}  // namespace game
