#include "game/tools/Thermometer.h"

#include <algorithm>

#include "engine/Registry.h"
#include "engine/UI.h"
#include "game/deskday/GameManager.h"

namespace game {

Thermometer* Thermometer::Instance = nullptr;
CLAIMDESK_COMPONENT(Thermometer);

void Thermometer::Describe(engine::Fields<Thermometer>& f) {
    f.Field("Canvas", &Thermometer::Canvas)
        .Field("Slider", &Thermometer::Slider)
        .Field("gameOvered", &Thermometer::gameOvered);
}

void Thermometer::Awake() {
    Instance = this;
}
void Thermometer::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Thermometer::Update() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !Slider) return;
    gm->Satisfaction = std::clamp(gm->Satisfaction, 0.0f, 1.0f);
    // A fixed step per frame, not per second: the gauge visibly catches up with the value. The last
    // step lands on it: overshooting would flicker round it and call a nearly full gauge full.
    const float target = gm->Satisfaction, fill = Slider->fillAmount;
    if (target < fill)
        Slider->fillAmount = std::max(target, fill - kStepPerFrame);
    else if (target > fill)
        Slider->fillAmount = std::min(target, fill + kStepPerFrame);
    if (Slider->fillAmount >= 1 && !gameOvered) {
        gameOvered = true;
        gm->GameOver(1);
    }
}

}  // namespace game
