/*
 * Turns pad input into injected pointer events. Update moves the pointer with the left stick, the
 * Click action presses and releases it, and pressed_ keeps a second down or a stray up from being
 * injected. LateUpdate parks the pointer in the middle the first time it sees a pad, and isLocked
 * remembers that.
 */
#include "game/presentation/GamepadController.h"

#include <algorithm>
#include <cmath>

#include "engine/Cursor.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace game {

CLAIMDESK_COMPONENT(GamepadController);

GamepadController* GamepadController::instance = nullptr;

void GamepadController::Describe(engine::Fields<GamepadController>& f) {
    f.Field("Control", &GamepadController::Control)
        .Field("isLocked", &GamepadController::isLocked)
        .Method("OnControllerClick", &GamepadController::OnControllerClick)
        .Method("OnNavigationButton", &GamepadController::OnNavigationButton);
}

void GamepadController::Awake() {
    instance = this;
    playerInputs = PlayerControls::Create();
    if (!playerInputs) return;
    auto& pad = playerInputs->Gamepad;
    pad.Click->started.Add([this](auto&) { OnControllerClick(); }, this);
    pad.Click->canceled.Add([this](auto&) { Release(); }, this);
    pad.NavigationLeft->started.Add([this](auto&) { OnNavigationButton("left"); }, this);
    pad.NavigationRight->started.Add([this](auto&) { OnNavigationButton("right"); }, this);
}

void GamepadController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GamepadController::OnEnable() {
    if (playerInputs) playerInputs->Gamepad.Enable();
}

void GamepadController::OnDisable() {
    // A press held while the pointer is taken away (the pause menu opens) must not stay down.
    Release();
    if (playerInputs) playerInputs->Gamepad.Disable();
}

engine::Vec2 GamepadController::Moved(engine::Vec2 from, engine::Vec2 stick, float dt, int w, int h) {
    // Each axis has its own dead zone, and a value that reaches it is used whole, not rescaled
    // from zero: 0.19 gives no movement, 0.2 gives 0.2 * 1100 = 220 pixels a second.
    auto axis = [](float v) { return std::abs(v) < kDeadZone ? 0.0f : v; };
    // Stick y points up, the screen's y down.
    engine::Vec2 to{from.x + axis(stick.x) * kSpeed * dt, from.y - axis(stick.y) * kSpeed * dt};
    // The last pixel is w - 1, so a screen 1920 wide limits x to 0..1919. The inner max keeps the
    // upper bound from falling below 0 when the size is 0, since std::clamp is undefined with its
    // bounds in the wrong order.
    return {std::clamp(to.x, 0.0f, static_cast<float>(std::max(w - 1, 0))),
            std::clamp(to.y, 0.0f, static_cast<float>(std::max(h - 1, 0)))};
}

void GamepadController::MovePointer(engine::Vec2 to) {
    engine::Input::Inject(engine::InputEvent::MakePointer(engine::InputEvent::Type::PointerMove, to));
    // The system pointer follows, so the next real mouse movement starts from here.
    engine::Cursor::WarpTo(to);
}

void GamepadController::Update() {
    if (engine::Input::GetJoystickNames().empty()) return;
    using engine::GamepadAxis;
    engine::Vec2 stick{engine::Input::GetGamepadAxis(GamepadAxis::LeftX),
                       engine::Input::GetGamepadAxis(GamepadAxis::LeftY)};
    if (std::abs(stick.x) < kDeadZone && std::abs(stick.y) < kDeadZone) return;
    engine::Vec2 from = engine::Input::mousePosition();
    // Unscaled time keeps the pointer moving at the same speed while the game clock is stopped.
    engine::Vec2 to = Moved(from, stick, engine::Time::unscaledDeltaTime, engine::Engine::ScreenWidth(),
                            engine::Engine::ScreenHeight());
    // Against a screen edge the clamp can return the same point, and then no move is sent.
    if (to.x != from.x || to.y != from.y) MovePointer(to);
}

void GamepadController::LateUpdate() {
    // Nothing in this class clears isLocked, so a pad unplugged and plugged in again does not pull
    // the pointer to the middle a second time.
    if (isLocked || engine::Input::GetJoystickNames().empty()) return;
    // The pad starts from the middle of the screen, not wherever the mouse was left.
    MovePointer({engine::Engine::ScreenWidth() / 2.0f, engine::Engine::ScreenHeight() / 2.0f});
    isLocked = true;
}

void GamepadController::OnControllerClick() {
    // The message goes out on each call, even with pressed_ already set; only the injected
    // PointerDown is limited to one per press.
    if (Control) Control->SendMessage("PrimaryMouseClicked");
    if (pressed_) return;
    pressed_ = true;
    engine::Input::Inject(engine::InputEvent::MakePointer(engine::InputEvent::Type::PointerDown,
                                                          engine::Input::mousePosition(), 0));
}

void GamepadController::Release() {
    // OnDisable calls this whether or not a press is held, so without the check a PointerUp could
    // go out with no PointerDown before it.
    if (!pressed_) return;
    pressed_ = false;
    engine::Input::Inject(engine::InputEvent::MakePointer(engine::InputEvent::Type::PointerUp,
                                                          engine::Input::mousePosition(), 0));
}

}  // namespace game
