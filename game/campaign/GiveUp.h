#pragma once
// A hold-to-confirm button: the event fires once the pointer was held on it for `seconds`. With keyboard
// or pad focus on it (a Selectable beside it), holding Enter or the pad's south button does the same.
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/UIWidgets.h"

namespace engine {
class Image;
}

namespace game {

class GiveUp : public engine::Behaviour {
  public:
    float seconds = 1;
    engine::UIEvent<> onPressedOverSeconds;
    engine::Ref<engine::Image> GiveUpSlider;
    engine::Ref<engine::GameObject> HoldIndicator;
    static void Describe(engine::Fields<GiveUp>& f);
    void OnPointerEnter(const engine::PointerEventData&) override;
    void OnPointerExit(const engine::PointerEventData&) override;
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
    void Update() override;

  private:
    void Press();
    void Release();
    engine::Routine Hold();
    engine::RoutineId hold_ = 0;
    bool focused_ = false, keyHeld_ = false;
};

}  // namespace game
