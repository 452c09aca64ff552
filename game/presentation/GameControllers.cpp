#include "game/presentation/GameControllers.h"

#include <SDL.h>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "game/presentation/ControlButton.h"
#include "game/presentation/Prefs.h"

namespace game {

CLAIMDESK_COMPONENT(GameControllers);
CLAIMDESK_COMPONENT(GamepadController);

GamepadController* GamepadController::instance = nullptr;

void GameControllers::Describe(engine::Fields<GameControllers>& f) {
    f.Field("connected", &GameControllers::connected)
        .Field("ControllerCheckInterval", &GameControllers::ControllerCheckInterval);
}

void GameControllers::Start() {
    StartRoutine(CheckForControllers());
}

engine::Routine GameControllers::CheckForControllers() {
    for (;;) {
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

void GamepadController::Describe(engine::Fields<GamepadController>& f) {
    f.Field("Control", &GamepadController::Control)
        .Field("isLocked", &GamepadController::isLocked)
        .Method("OnControllerClick", &GamepadController::OnControllerClick)
        .Method("OnNavigationButton", &GamepadController::OnNavigationButton);
}

void GamepadController::Awake() {
    instance = this;
    try {
        playerInputs = std::make_unique<PlayerControls>();
    } catch (const engine::InputActionError& e) {
        engine::Log::Error(e.what());
        return;
    }
    playerInputs->Gamepad.Click->started.Add([this](auto&) { OnControllerClick(); }, this);
    playerInputs->Gamepad.NavigationLeft->started.Add([this](auto&) { OnNavigationButton("left"); }, this);
    playerInputs->Gamepad.NavigationRight->started.Add([this](auto&) { OnNavigationButton("right"); }, this);
}

void GamepadController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GamepadController::OnEnable() {
    if (playerInputs) playerInputs->Gamepad.Enable();
}

void GamepadController::OnDisable() {
    if (playerInputs) playerInputs->Gamepad.Disable();
}

void GamepadController::LateUpdate() {
    if (isLocked) return;
    // The system pointer is parked in the middle and hidden; the pad moves the game's own pointer.
    if (!engine::Engine::Headless() && SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_Window* w = SDL_GetMouseFocus()) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(w, &ww, &wh);
            SDL_WarpMouseInWindow(w, ww / 2, wh / 2);
        }
        SDL_ShowCursor(SDL_DISABLE);
    }
    isLocked = true;
}

void GamepadController::OnControllerClick() {
    isLocked = false;
    if (Control) Control->SendMessage("PrimaryMouseClicked");
}

}  // namespace game
