/*
 * Turns a press held for a set time into one event, with a slider filling meanwhile. Pointer and
 * key input both go through Press and Release, which start and stop the Hold routine, while hold_
 * tells whether a hold is still unfinished. Press sets the game clock running and an early Release
 * pauses it again; a completed hold leaves it running.
 */
#include "game/campaign/GiveUp.h"

#include "engine/Input.h"
#include "engine/Keys.h"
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
    Press();
}

void GiveUp::OnPointerUp(const engine::PointerEventData&) {
    Release();
}

void GiveUp::Update() {
    using engine::Input;
    bool focused = engine::EventSystem::currentSelected() == &gameObject();
    // Acts only when focus changes, so an indicator shown by pointer hover isn't switched off
    // every frame.
    if (focused != focused_ && HoldIndicator) HoldIndicator->SetActive(focused);
    focused_ = focused;
    bool held = focused && (Input::GetKey(engine::Key::Return) || Input::GetKey(engine::Key::KeypadEnter) ||
                            Input::GetGamepadButton(engine::GamepadButton::South));
    // Only a change of state passes, so a key kept down doesn't restart the hold; losing focus
    // with it down counts as a release.
    if (held == keyHeld_) return;
    keyHeld_ = held;
    if (held)
        Press();
    else
        Release();
}

void GiveUp::Press() {
    if (GiveUpSlider) GiveUpSlider->gameObject().SetActive(true);
    // The hold runs on game time while the desk behind the menu is paused.
    engine::Time::timeScale = 1;
    if (hold_) StopRoutine(hold_);
    hold_ = StartRoutine(Hold());
}

void GiveUp::Release() {
    if (GiveUpSlider) GiveUpSlider->gameObject().SetActive(false);
    // Only an unfinished hold pauses again: after the event the game may be leaving the scene on a timer.
    if (!hold_) return;
    engine::Time::timeScale = 0;
    StopRoutine(hold_);
    hold_ = 0;
}

engine::Routine GiveUp::Hold() {
    float elapsed = 0;
    while (elapsed < seconds) {
        if (GiveUpSlider) GiveUpSlider->fillAmount = elapsed / seconds;
        elapsed += engine::Time::deltaTime;
        co_await engine::NextFrame();
    }
    // Cleared before the event so that the Release that follows finds no hold and leaves time
    // running.
    hold_ = 0;
    onPressedOverSeconds.Invoke();
}

}  // namespace game
