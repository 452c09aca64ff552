/*
 * Holds the Paused flag and sets the engine's time scale along with it. PauseGame stops the clock
 * outright; ContinueGame clears the flag but leaves the clock to ResumeClock, which may keep it
 * stopped. ResumeClock and DayLost are static, so callers can use them with no PauseManager in the
 * scene.
 */
#include "game/presentation/PauseManager.h"

#include "engine/Registry.h"
#include "engine/Time.h"
#include "game/content/Language.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Journal.h"
#include "game/presentation/GameCanvas.h"
#include "game/presentation/Prefs.h"

namespace game {

PauseManager* PauseManager::instance = nullptr;
CLAIMDESK_COMPONENT(PauseManager);

void PauseManager::Describe(engine::Fields<PauseManager>& f) {
    f.Field("Paused", &PauseManager::Paused)
        .Field("menu", &PauseManager::menu)
        .Field("animators", &PauseManager::animators)
        .Method("PauseGame", &PauseManager::PauseGame)
        .Method("ContinueGame", &PauseManager::ContinueGame);
}

void PauseManager::Awake() {
    instance = this;
    // This edition's language (or the run's, when one was asked for).
    SettingsPrefs().SetInt(FileKeys::Language.name, EditionLanguage());
}

void PauseManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PauseManager::PauseGame() {
    Paused = true;
    engine::Time::timeScale = 0;
}

void PauseManager::ContinueGame() {
    Paused = false;
    ResumeClock();
}

bool PauseManager::DayLost() {
    return GameManager::Instance && GameManager::Instance->IsGameOver;
}

void PauseManager::ResumeClock() {
    // The holders are read afresh on each call, so one that is closing must clear its own state
    // first: GameCanvas::CloseTip hides the tip before calling this, or the clock would stay at 0.
    const bool held = DayLost() || (GameCanvas::instance && GameCanvas::instance->TipShown()) ||
                      (Journal::Instance && Journal::Instance->IsJournalOpen);
    // This sets the scale outright, so a game sped up to 4 also comes back at 1.
    engine::Time::timeScale = held ? 0.0f : 1.0f;
}

}  // namespace game
