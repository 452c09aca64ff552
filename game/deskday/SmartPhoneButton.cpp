/*
 * Passes one key's pointer events to the phone: hovering sets its MouseOnButton flag, and a press
 * plays the tone and writes the key's text.
 */
#include "game/deskday/SmartPhoneButton.h"

#include "engine/AudioSource.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "game/deskday/SmartPhone.h"

namespace game {

CLAIMDESK_COMPONENT(SmartPhoneButton);

void SmartPhoneButton::Describe(engine::Fields<SmartPhoneButton>& f) {
    f.Field("text", &SmartPhoneButton::text).Field("Sound", &SmartPhoneButton::Sound);
}

void SmartPhoneButton::OnPointerEnter(const engine::PointerEventData&) {
    if (SmartPhone::Instance) SmartPhone::Instance->MouseOnButton = true;
}
void SmartPhoneButton::OnPointerExit(const engine::PointerEventData&) {
    if (SmartPhone::Instance) SmartPhone::Instance->MouseOnButton = false;
}

void SmartPhoneButton::OnPointerDown(const engine::PointerEventData&) {
    // A stopped game swallows the press before any sound or input.
    if (engine::Time::timeScale == 0) return;
    // A key without its own tone plays the source's clip.
    if (auto* a = GetComponent<engine::AudioSource>()) a->PlayOneShot(Sound ? Sound : a->clip);
    if (SmartPhone::Instance) SmartPhone::Instance->Write(text);
}

}  // namespace game
