#include "game/tools/Thermometer.h"

#include <algorithm>

#include "engine/Registry.h"
#include "engine/UI.h"
#include "game/deskday/GameManager.h"

namespace game {

Thermometer* Thermometer::Instance = nullptr;
CLAIMDESK_COMPONENT(Thermometer);

void Thermometer::Describe(engine::Fields<Thermometer>& f) {
    f.Field("Canvas", &Thermometer::Canvas).Field("Slider", &Thermometer::Slider).Field("gameOvered", &Thermometer::gameOvered);
}

void Thermometer::Awake() { Instance = this; }
void Thermometer::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Thermometer::Update() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !Slider) return;
    gm->Satisfaction = std::clamp(gm->Satisfaction, 0.0f, 1.0f);
    // A fixed step per frame, not per second: the gauge visibly catches up with the value.
    if (gm->Satisfaction < Slider->fillAmount) Slider->fillAmount -= kStepPerFrame;
    else if (gm->Satisfaction > Slider->fillAmount) Slider->fillAmount += kStepPerFrame;
    if (Slider->fillAmount >= 1 && !gameOvered) {
        gameOvered = true;
        gm->GameOver(1);
    }
}

}  // namespace game
