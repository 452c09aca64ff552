#pragma once
// The desk phone for calling customers back: the dialled number on its display, dialled when complete.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "game/content/LocalizeManager.h"
#include "game/content/TextIds.h"

namespace engine {
class Animator;
class TextRenderer;
}  // namespace engine

namespace game {

class SmartPhone : public engine::Behaviour {
  public:
    static SmartPhone* Instance;
    // The display while a call goes out, in the player's language.
    struct CallingText {
        operator std::string() const { return InterfaceText(TextId::Calling, "Calling"); }
    };
    static constexpr CallingText kCalling{};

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

}  // namespace game
