#pragma once
// One key of the desk phone: its tone, and its character written to the phone.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class AudioClip;
}

namespace game {

class SmartPhoneButton : public engine::Behaviour {
  public:
    std::string text;                    // "0".."9", "call" or "cancel"
    engine::AudioClip* Sound = nullptr;  // the key's own tone
    static void Describe(engine::Fields<SmartPhoneButton>& f);
    void OnPointerEnter(const engine::PointerEventData&) override;
    void OnPointerExit(const engine::PointerEventData&) override;
    void OnPointerDown(const engine::PointerEventData&) override;
};

}  // namespace game
