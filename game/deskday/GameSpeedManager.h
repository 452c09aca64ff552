#pragma once
// The four game-speed buttons: pause, play, fast (4x), faster (8x). The lit button follows the game
// clock's real speed whoever changed it (the speed keys, the journal, the pop-up, the pause).
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Text;
}

namespace game {

class GameSpeedManager : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> GameSpeedPauseActive, GameSpeedPlayActive, GameSpeedFastActive,
        GameSpeedFasterActive;
    // Shows a speed no button stands for ("×2" after one speed key), and is hidden otherwise.
    engine::Ref<engine::Text> SpeedText;
    static void Describe(engine::Fields<GameSpeedManager>& f);
    void LateUpdate() override;
    void GameSpeedPause();
    void GameSpeedPlay();
    void GameSpeedFast();
    void GameSpeedFaster();

    // The highlight that stands for a time scale: 0 pause, 1 play, 2 fast, 3 faster, -1 none.
    static int ButtonFor(float scale);

  private:
    void Select(float scale);
    void Show(float scale);
};

}  // namespace game
