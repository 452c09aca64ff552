#pragma once
// Calling customers back: the desk phone with its keys, and the call machine that dials a number
// note dropped on it.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
class AudioClip;
class TextRenderer;
}  // namespace engine

namespace game {

class SmartPhone : public engine::Behaviour {
  public:
    static SmartPhone* Instance;
    static constexpr const char* kCalling = "Calling";

    bool Tutorial = false;
    engine::Ref<engine::TextRenderer> Text;  // shows the dialled characters
    bool MouseOnButton = false;
    bool MouseOnPhone = false;
    int state = 0;  // 1 while the pointer is over the phone or a key
    engine::Ref<engine::Animator> animator;
    std::string shown;  // what the display reads

    static void Describe(engine::Fields<SmartPhone>& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnPointerEnter(const engine::PointerEventData&) override { MouseOnPhone = true; }
    void OnPointerExit(const engine::PointerEventData&) override { MouseOnPhone = false; }

    // One key: a digit, "call" or "cancel". The dash goes in before the third digit; the fifth
    // digit completes a number, which dials itself.
    void Write(const std::string& key);
    // Dials what is shown, then reads "Calling" for 1 s.
    void Call();
    void DeleteText();

  private:
    void UpdateState();
    void Show();
};

class SmartPhoneButton : public engine::Behaviour {
  public:
    std::string text;                    // "0".."9", "call" or "cancel"
    engine::AudioClip* Sound = nullptr;  // the key's own tone
    static void Describe(engine::Fields<SmartPhoneButton>& f);
    void OnPointerEnter(const engine::PointerEventData&) override;
    void OnPointerExit(const engine::PointerEventData&) override;
    void OnPointerDown(const engine::PointerEventData&) override;
};

class CallMachine : public engine::Behaviour {
  public:
    float Cooldown = 5;
    bool available = true;
    static void Describe(engine::Fields<CallMachine>& f);
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void SetAvailable();

  private:
    void Tint(bool busy);
    engine::Routine DrawIn(engine::Ref<engine::GameObject> note);
};

}  // namespace game
