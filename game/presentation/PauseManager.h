#pragma once
// The two pauses of a scene: PauseManager, a flag plus the game clock that the menu canvas drives, and
// PauseMenu, a menu of its own toggled with Escape.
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
};

class PauseMenu : public engine::Behaviour {
  public:
    static PauseMenu* Instance;
    engine::Ref<engine::GameObject> Menu;
    int Scene = 0;  // 0 the desk, 1 a scene without a game manager
    bool Paused = false;

    static void Describe(engine::Fields<PauseMenu>& f);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void MenuControl();
    void Open();
    void Close();
    void BackToMenu();
};

}  // namespace game
