#include "game/campaign/GiveUp.h"

#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/UI.h"

namespace game {

CLAIMDESK_COMPONENT(GiveUp);

void GiveUp::Describe(engine::Fields<GiveUp>& f) {
    f.Field("seconds", &GiveUp::seconds)
        .Field("onPressedOverSeconds", &GiveUp::onPressedOverSeconds)
        .Field("GiveUpSlider", &GiveUp::GiveUpSlider)
        .Field("HoldIndicator", &GiveUp::HoldIndicator);
}

void GiveUp::OnPointerEnter(const engine::PointerEventData&) {
    if (HoldIndicator) HoldIndicator->SetActive(true);
}

void GiveUp::OnPointerExit(const engine::PointerEventData&) {
    if (HoldIndicator) HoldIndicator->SetActive(false);
}

void GiveUp::OnPointerDown(const engine::PointerEventData&) {
    if (GiveUpSlider) GiveUpSlider->gameObject().SetActive(true);
    // The hold runs on game time while the desk behind the menu is paused.
    engine::Time::timeScale = 1;
    if (hold_) StopRoutine(hold_);
    hold_ = StartRoutine(Hold());
}

void GiveUp::OnPointerUp(const engine::PointerEventData&) {
    if (GiveUpSlider) GiveUpSlider->gameObject().SetActive(false);
    engine::Time::timeScale = 0;
    if (hold_) StopRoutine(hold_);
    hold_ = 0;
}

engine::Routine GiveUp::Hold() {
    float elapsed = 0;
    while (elapsed < seconds) {
        if (GiveUpSlider) GiveUpSlider->fillAmount = elapsed / seconds;
        elapsed += engine::Time::deltaTime;
        co_await engine::NextFrame();
    }
    hold_ = 0;
    onPressedOverSeconds.Invoke();
}

}  // namespace game
