#pragma once
// A value between a minimum and a maximum set by dragging a handle along a bar.
#include "Selectable.h"
#include "SliderDirection.h"
#include "UIEvent.h"

namespace engine {

// A value between minValue and maxValue set by dragging; fillRect and handleRect show it.
class Slider : public Selectable {
  public:
    float minValue = 0, maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;    // stretched from the start to the value (a Filled image gets fillAmount)
    Ref<RectTransform> handleRect;  // placed at the value
    SliderDirection direction = SliderDirection::LeftToRight;
    UIEvent<float> onValueChanged;
    static void Describe(Fields<Slider>& f);
    void SetValue(float v);  // clamped (and rounded for whole numbers); notifies on change
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    void Start() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnMove(MoveDirection dir) override;
    void UpdateVisuals();

  private:
    void Set(float v, bool notify);
    void DragTo(Vec2 screen);
    bool vertical() const { return IsVertical(direction); }
    bool reversed() const { return IsReversed(direction); }
    float grabOffset_ = 0;  // normalized distance from the handle's centre where it was grabbed
};

}  // namespace engine
