#pragma once
// An on/off switch, optionally one of a ToggleGroup.
#include "Selectable.h"
#include "UIEvent.h"

namespace engine {

class ToggleGroup;

// An on/off switch; in a group, turning one on turns the others off (tabs, radio choices).
class Toggle : public Selectable {
  public:
    bool isOn = false;
    Ref<Graphic> graphic;  // shown while on (the check mark)
    Ref<ToggleGroup> group;
    UIEvent<bool> onValueChanged;
    static void Describe(Fields<Toggle>& f);
    void SetIsOn(bool on);  // notifies when it changes
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* g);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();
    ToggleGroup* registeredIn_ = nullptr;
};

}  // namespace engine
