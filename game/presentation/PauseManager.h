#pragma once
// A scene's pause flag plus the game clock, driven by the menu canvas.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class PauseManager : public engine::Behaviour {
  public:
    static PauseManager* instance;
    bool Paused = false;
    engine::Ref<engine::GameObject> menu;
    std::vector<engine::Ref<engine::GameObject>> animators;

    static void Describe(engine::Fields<PauseManager>& f);
    void Awake() override;
    void OnDestroy() override;
    void PauseGame();
    void ContinueGame();

    // A lost day stays stopped: whatever brings the desk back (resume, a closed pop-up, a speed key)
    // leaves the clock at 0 behind the game-over screen.
    static bool DayLost();
    // Time scale 1, or 0 while something else still holds the desk: the game-over screen, the tip
    // pop-up or the open journal (a pause ended over one of them must not run the game under it).
    static void ResumeClock();
};

}  // namespace game
