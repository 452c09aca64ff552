#pragma once
// A push button with click, press and release events.
#include "Selectable.h"
#include "UIEvent.h"

namespace engine {

// A push button: onPress when the pointer goes down on it, onRelease when it comes up, onClick
// when it comes up over the button (or Press / keyboard submit).
class Button : public Selectable {
  public:
    UIEvent<> onClick, onPress, onRelease;
    static void Describe(Fields<Button>& f);
    void Press();  // the click's effect, if interactable
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
};

}  // namespace engine
