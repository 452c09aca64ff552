#pragma once
// A scroll view: content dragged and wheeled inside a clipping viewport.
#include "Scrollbar.h"
#include "UI.h"
#include "UIEvent.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

// A content rectangle moved inside a viewport by dragging and the scroll wheel, clipped to the
// viewport (a RectMask2D is added to it when missing).
class ScrollRect : public Behaviour {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // defaults to this object's rectangle
    bool horizontal = false, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back after an over-drag
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 60;     // canvas units per wheel step
    Ref<Scrollbar> horizontalScrollbar, verticalScrollbar;
    UIEvent<Vec2> onValueChanged;
    static void Describe(Fields<ScrollRect>& f);

    // 0..1 per axis; (0, 0) shows the bottom-left end of the content, y 1 the top.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    // Moves the content by wheel steps (positive shows what is above), clamped to the ends.
    void Scroll(float steps);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

  private:
    RectTransform* View() const;
    Vec2 OutOfBounds(Vec2 extraShift = {}) const;  // shift that brings the content back inside
    void MoveContentTo(Vec2 anchored);
    void AfterMove();
    void UpdateBars();
    bool dragging_ = false;
    Vec2 dragStartPointer_, dragStartContent_;
    Vec2 velocity_, prevContent_;
    Vec2 lastNormalized_{-1, -1};
    bool syncingBars_ = false;
};

}  // namespace engine
