#pragma once
// A minimal alternative main menu: load, new game, settings and quit.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class MainMenu : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> SettingsMenuObj, MainMenuObj, LoadBtn;
    std::string filePath;
    static void Describe(engine::Fields<MainMenu>& f);
    void Start() override;
    void LoadGame();
    void NewGame();
    void Settings();
    void QuitSettings();
    void ExitGame();
};

}  // namespace game
