#pragma once
// A bar whose handle shows a scroll position and the visible share; scroll views drive it.
#include "Selectable.h"
#include "SliderDirection.h"
#include "UIEvent.h"

namespace engine {

// A bar whose handle shows a position and the visible share (size); scroll views drive it.
class Scrollbar : public Selectable {
  public:
    float value = 0;        // 0..1
    float size = 0.2f;      // 0..1, the handle's share of the bar
    int numberOfSteps = 0;  // 0: continuous
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::BottomToTop;
    UIEvent<float> onValueChanged;
    static void Describe(Fields<Scrollbar>& f);
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetSize(float s);
    void Start() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnMove(MoveDirection dir) override;
    void UpdateVisuals();

  private:
    void Set(float v, bool notify);
    float PointerToValue(Vec2 screen) const;
    bool vertical() const { return IsVertical(direction); }
    bool reversed() const { return IsReversed(direction); }
    float grabOffset_ = 0;
};

}  // namespace engine
