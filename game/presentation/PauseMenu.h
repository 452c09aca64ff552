#pragma once
// A pause menu of its own, toggled with Escape.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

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
