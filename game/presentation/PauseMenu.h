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
    // The menu's own page and the settings panel it can turn to.
    engine::Ref<engine::GameObject> Card, SettingsPanel;

    static void Describe(engine::Fields<PauseMenu>& f);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void MenuControl();
    void Open();
    void Close();
    void BackToMenu();
    void OpenSettings();
    void CloseSettings();
};

}  // namespace game
