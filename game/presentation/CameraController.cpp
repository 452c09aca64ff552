#include "game/presentation/CameraController.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "game/minigames/MinigameManager.h"

namespace game {

CameraController* CameraController::Instance = nullptr;
CLAIMDESK_COMPONENT(CameraController);

void CameraController::Describe(engine::Fields<CameraController>& f) {
    f.Field("Speed", &CameraController::Speed).Field("Limit", &CameraController::Limit).Field("LeftEdge", &CameraController::LeftEdge);
}

void CameraController::Awake() { Instance = this; }
void CameraController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CameraController::Update() {
    // The puzzle panel sits in front of the camera; the desk must not slide under it.
    if (MinigameManager::Instance && MinigameManager::Instance->IsMinigameActive) return;
    float axis = engine::Input::GetAxisRaw("Horizontal");
    auto& p = transform().localPosition;
    p.x = std::clamp(p.x + axis * Speed * engine::Time::unscaledDeltaTime, LeftEdge, std::max(LeftEdge, Limit));
}

}  // namespace game
