#include "game/presentation/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Keys.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "game/presentation/PauseManager.h"
#include "game/tools/MinigameManager.h"

namespace game {

using engine::Input;

CameraController* CameraController::Instance = nullptr;
CLAIMDESK_COMPONENT(CameraController);

void CameraController::Describe(engine::Fields<CameraController>& f) {
    using C = CameraController;
    f.Field("Speed", &C::Speed)
        .Field("DragSpeed", &C::DragSpeed)
        .Field("Deceleration", &C::Deceleration)
        .Field("Limit", &C::Limit)
        .Field("LeftEdge", &C::LeftEdge)
        .Method("SlideHome", &C::SlideHome)
        .Method("SlideRight", &C::SlideRight);
}

void CameraController::Awake() {
    Instance = this;
}
void CameraController::Start() {
    startPose = transform().localPosition;
}
void CameraController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

float CameraController::RightEdge() const {
    return std::max(LeftEdge, Limit);
}

void CameraController::Slide(float dx) {
    auto& p = transform().localPosition;
    p.x = std::clamp(p.x + dx, LeftEdge, RightEdge());
}

void CameraController::Update() {
    // The puzzle panel sits in front of the camera; the desk must not slide under it.
    if (MinigameManager::Instance && MinigameManager::Instance->IsMinigameActive) return;
    // Nor behind the pause menu or the game-over screen. The camera runs on real time, so a desk stopped
    // with the speed buttons can still be looked over; a glide goes on when the menu closes.
    if ((PauseManager::instance && PauseManager::instance->Paused) || PauseManager::DayLost()) return;
    Move();
    MouseMove();
    ApplyInertia();
    GlideToTarget();
}

void CameraController::SlideTo(float x) {
    slideTarget_ = std::clamp(x, LeftEdge, RightEdge());
    sliding_ = true;
    currentSpeed = 0;
}

void CameraController::SlideHome() {
    SlideTo(startPose.x);
}

void CameraController::SlideRight() {
    const engine::Camera* cam = engine::Camera::main();
    const int h = engine::Engine::ScreenHeight();
    const float view = cam && h > 0 ? 2 * cam->orthographicSize * engine::Engine::ScreenWidth() / h : 17.8f;
    // Most of a view, so what was at the right edge is still in sight at the left.
    SlideTo(transform().localPosition.x + view * 0.8f);
}

void CameraController::GlideToTarget() {
    if (!sliding_) return;
    auto& p = transform().localPosition;
    const float d = slideTarget_ - p.x;
    // Eases in over a few tenths of a second, never slower than a crawl so it always arrives.
    float step = d * std::clamp(engine::Time::unscaledDeltaTime * 6, 0.0f, 1.0f);
    const float least = Speed * 0.25f * engine::Time::unscaledDeltaTime;
    if (std::fabs(step) < least) step = std::fabs(d) < least ? d : (d > 0 ? least : -least);
    Slide(step);
    if (std::fabs(slideTarget_ - p.x) < 0.001f) sliding_ = false;
}

namespace {

// The horizontal keys, or a pad's d-pad and left stick. With Shift held the arrows change the game's
// speed instead, so they do not also slide the desk.
float HorizontalInput() {
    if (Input::GetKey(engine::Key::LeftShift) || Input::GetKey(engine::Key::RightShift)) return 0;
    float h = Input::GetAxisRaw("Horizontal");
    if (h == 0) {
        const float stick = Input::GetGamepadAxis(engine::GamepadAxis::LeftX);
        if (std::fabs(stick) > 0.5f) h = stick > 0 ? 1.0f : -1.0f;
        if (Input::GetGamepadButton(engine::GamepadButton::DpadRight)) h = 1;
        if (Input::GetGamepadButton(engine::GamepadButton::DpadLeft)) h = -1;
    }
    return h;
}

// World units per screen pixel of the main camera, so a drag moves the desk as far as the pointer.
float UnitsPerPixel() {
    const engine::Camera* cam = engine::Camera::main();
    const int h = engine::Engine::ScreenHeight();
    if (!cam || h <= 0) return 0;
    return 2 * cam->orthographicSize / static_cast<float>(h);
}

}  // namespace

void CameraController::Move() {
    if (Input::GetKeyDown(engine::Key::Space)) {
        transform().localPosition = startPose;
        sliding_ = false;
    }
    float h = HorizontalInput();
    if (h != 0) sliding_ = false;
    const float x = transform().localPosition.x;
    if ((h > 0 && x >= RightEdge()) || (h < 0 && x <= LeftEdge)) h = 0;
    if (mouseMove) return;
    // Real time: the desk slides at the same pace whatever the game speed, and while paused.
    Slide(h * Speed * engine::Time::unscaledDeltaTime);
}

void CameraController::MouseMove() {
    if (Input::GetMouseButtonDown(1)) {
        dragOrigin = Input::mousePosition();
        mouseMove = true;
        sliding_ = false;
    }
    if (Input::GetMouseButtonUp(1) || (mouseMove && !Input::GetMouseButton(1))) {
        mouseMove = false;
        return;
    }
    if (!mouseMove) return;
    const engine::Vec2 at = Input::mousePosition();
    const float d = (at.x - dragOrigin.x) * UnitsPerPixel() * DragSpeed;
    dragOrigin = at;
    // Dragging right pulls the desk right, so the camera goes left.
    currentSpeed = -d;
    const float x = transform().localPosition.x;
    if ((currentSpeed > 0 && x >= RightEdge()) || (currentSpeed < 0 && x <= LeftEdge)) currentSpeed = 0;
    Slide(currentSpeed);
}

void CameraController::ApplyInertia() {
    if (mouseMove || std::fabs(currentSpeed) <= 0.01f) {
        if (!mouseMove) currentSpeed = 0;
        return;
    }
    Slide(currentSpeed);
    currentSpeed +=
        (0 - currentSpeed) * std::clamp(engine::Time::unscaledDeltaTime * Deceleration, 0.0f, 1.0f);
    const float x = transform().localPosition.x;
    if ((currentSpeed > 0 && x >= RightEdge()) || (currentSpeed < 0 && x <= LeftEdge)) currentSpeed = 0;
}

}  // namespace game
