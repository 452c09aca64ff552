#include "game/presentation/GameControllers.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Registry.h"
#include "game/presentation/ControlButton.h"
#include "game/presentation/Prefs.h"

namespace game {

CLAIMDESK_COMPONENT(GameControllers);

void GameControllers::Describe(engine::Fields<GameControllers>& f) {
    f.Field("connected", &GameControllers::connected)
        .Field("ControllerCheckInterval", &GameControllers::ControllerCheckInterval);
}

void GameControllers::Start() {
    StartRoutine(CheckForControllers());
}

engine::Routine GameControllers::CheckForControllers() {
    for (;;) {
        // Only the step between no pad and some pad counts: plugging in a second one, or removing
        // one of two, rewrites nothing.
        bool any = !engine::Input::GetJoystickNames().empty();
        if (connected != any) {
            connected = any;
            SettingsPrefs().SetInt(FileKeys::inputMode.name, any ? 1 : 0);
            // The hints on screen follow at once; hidden ones refresh when they are shown.
            for (ControlButton* b : engine::GameObject::FindObjectsOfType<ControlButton>()) b->Refresh();
        }
        // Real seconds: a pad plugged in while the game is paused is still noticed.
        co_await engine::RealSeconds(kInterval);
    }
}

}  // namespace game
