/*
 * Drives a small main menu whose button methods are registered by name in Describe. Start unpauses
 * the clock and enables the load button only when a save exists. Loading and starting anew both
 * settle the LoadGame preference before changing scene, so the choice is stored by the time the
 * next scene runs.
 */
#include "game/campaign/MainMenu.h"

#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UIWidgets.h"
#include "game/campaign/Menu.h"
#include "game/persistence/PrefKeys.h"

namespace game {

CLAIMDESK_COMPONENT(MainMenu);

void MainMenu::Describe(engine::Fields<MainMenu>& f) {
    using M = MainMenu;
    f.Field("SettingsMenuObj", &M::SettingsMenuObj)
        .Field("MainMenuObj", &M::MainMenuObj)
        .Field("LoadBtn", &M::LoadBtn)
        .Method("LoadGame", &M::LoadGame)
        .Method("NewGame", &M::NewGame)
        .Method("Settings", &M::Settings)
        .Method("QuitSettings", &M::QuitSettings)
        .Method("ExitGame", &M::ExitGame);
}

void MainMenu::Start() {
    filePath = engine::DataFolder::Path() + "save.dat";
    // The time scale is global, so a pause from the scene before would still hold here.
    engine::Time::timeScale = 1;
    if (LoadBtn)
        if (auto* s = LoadBtn->GetComponent<engine::Selectable>())
            s->SetInteractable(engine::DataFolder::Exists("save.dat"));
}

void MainMenu::LoadGame() {
    // A stored 2 is kept rather than lowered to 1; MapManager::OpenGame does the same.
    if (engine::PlayerPrefs::GetInt(EngineKeys::LoadGame.name, 0) != 2)
        engine::PlayerPrefs::SetInt(EngineKeys::LoadGame.name, 1);
    engine::SceneManager::Load(1);
}

void MainMenu::NewGame() {
    engine::PlayerPrefs::SetInt(EngineKeys::LoadGame.name, 0);
    engine::SceneManager::Load(Menu::NewCampaignScene());
}

void MainMenu::Settings() {
    if (SettingsMenuObj) SettingsMenuObj->SetActive(true);
    if (MainMenuObj) MainMenuObj->SetActive(false);
}

void MainMenu::QuitSettings() {
    if (SettingsMenuObj) SettingsMenuObj->SetActive(false);
    if (MainMenuObj) MainMenuObj->SetActive(true);
}

void MainMenu::ExitGame() {
    engine::Engine::RequestQuit();
}

}  // namespace game
