/*
 * Opens and closes the pause menu on Escape, and opens it when the window loses focus. Open and
 * Close change Paused, the Menu object and the clock together, so the flag matches what is shown
 * as long as callers go through them. Inside the menu, Card and SettingsPanel take turns.
 */
#include "game/presentation/PauseMenu.h"

#include "engine/Input.h"
#include "engine/Keys.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/deskday/GameManager.h"
#include "game/presentation/PauseManager.h"

namespace game {

PauseMenu* PauseMenu::Instance = nullptr;
CLAIMDESK_COMPONENT(PauseMenu);

void PauseMenu::Describe(engine::Fields<PauseMenu>& f) {
    f.Field("Menu", &PauseMenu::Menu)
        .Field("Scene", &PauseMenu::Scene)
        .Field("Paused", &PauseMenu::Paused)
        .Field("Card", &PauseMenu::Card)
        .Field("SettingsPanel", &PauseMenu::SettingsPanel)
        .Method("OpenSettings", &PauseMenu::OpenSettings)
        .Method("CloseSettings", &PauseMenu::CloseSettings)
        .Method("Open", &PauseMenu::Open)
        .Method("Close", &PauseMenu::Close)
        .Method("BackToMenu", &PauseMenu::BackToMenu);
}

void PauseMenu::Awake() {
    Instance = this;
}
void PauseMenu::OnDestroy() {
    // Another PauseMenu may have taken Instance in its Awake before this one is destroyed;
    // clearing it without the check would lose that one.
    if (Instance == this) Instance = nullptr;
}

void PauseMenu::Update() {
    MenuControl();
}

void PauseMenu::MenuControl() {
    // The game-over screen owns the desk: no pause over it.
    bool gameOver = Scene == 0 && GameManager::Instance && GameManager::Instance->IsGameOver;
    // Returning before both input checks means that neither a focus loss nor Escape can open the
    // menu over a lost day.
    if (Scene != 1 && gameOver) return;
    // The window went to the background: pause (a second loss does not resume).
    if (engine::Input::FocusLostThisFrame() && !Paused) return Open();
    if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
    if (Paused)
        Close();
    else
        Open();
}

void PauseMenu::Open() {
    Paused = true;
    if (Menu) Menu->SetActive(true);
    engine::Time::timeScale = 0;
    if (Scene == 0 && GameManager::Instance) GameManager::Instance->CloseTooltip();
}

void PauseMenu::OpenSettings() {
    if (Card) Card->SetActive(false);
    if (SettingsPanel) SettingsPanel->SetActive(true);
}

void PauseMenu::CloseSettings() {
    if (SettingsPanel) SettingsPanel->SetActive(false);
    if (Card) Card->SetActive(true);
}

void PauseMenu::Close() {
    // The next pause opens on the menu's own page.
    CloseSettings();
    Paused = false;
    if (Menu) Menu->SetActive(false);
    // Not a plain 1: the menu may have been opened over the tip pop-up or the journal, and then
    // the clock has to stay at 0.
    PauseManager::ResumeClock();
}

void PauseMenu::BackToMenu() {
    // Open left the clock at 0, and ResumeClock could keep it there for an open journal or tip, so
    // the scale is set directly before the scene changes.
    engine::Time::timeScale = 1;
    engine::SceneManager::Load(0);
}

}  // namespace game
