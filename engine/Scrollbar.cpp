/*
 * Turns pointer, keyboard and code input into a 0..1 value and places the handle to match. The
 * setters, drags and moves end in Set, which clamps, snaps, stores and redraws before it notifies
 * listeners. PointerToValue is the inverse of the anchor placement in UpdateVisuals, so the two
 * must change together.
 */
#include "Scrollbar.h"

#include <cmath>

#include "Registry.h"

namespace engine {

CLAIMDESK_COMPONENT(Scrollbar);

void Scrollbar::Describe(Fields<Scrollbar>& f) {
    f.Base<Selectable>()
        .Field("value", &Scrollbar::value)
        .Field("size", &Scrollbar::size)
        .Field("numberOfSteps", &Scrollbar::numberOfSteps)
        .Field("handleRect", &Scrollbar::handleRect)
        .Field("direction", &Scrollbar::direction)
        .Field("onValueChanged", &Scrollbar::onValueChanged)
        .Method("SetValue", &Scrollbar::SetValue);
}

void Scrollbar::Start() {
    Set(value, false);
    UpdateVisuals();
}

void Scrollbar::SetValue(float v) {
    Set(v, true);
}
void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}

// Snapping comes before the comparison, so a drag that stays on one step notifies nobody. With 5
// steps, 0.3 becomes round(1.2) / 4 = 0.25.
void Scrollbar::Set(float v, bool notify) {
    if (std::isnan(v)) v = 0;
    v = Clamp01(v);
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    bool changed = v != value;
    value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value);
}

void Scrollbar::SetSize(float s) {
    size = Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    float s = Clamp01(size);
    // The handle travels only over the part of the bar it does not cover: value 0.5 and size 0.2
    // start it at 0.5 * 0.8 = 0.4, so it spans 0.4 to 0.6.
    float start = (reversed() ? 1 - value : value) * (1 - s);
    if (vertical())
        h->anchorMin.y = start, h->anchorMax.y = start + s;
    else
        h->anchorMin.x = start, h->anchorMax.x = start + s;
}

// The result may lie outside 0..1; Set clamps it. A full-size handle has no travel, so 0 is
// returned instead of dividing by zero.
float Scrollbar::PointerToValue(Vec2 screen) const {
    RectTransform* h = handleRect.get();
    RectTransform* area = h && h->ParentRect() ? h->ParentRect() : GetComponent<RectTransform>();
    if (!area) return value;
    Vec2 n = area->NormalizedPoint(screen);
    float t = vertical() ? n.y : n.x;
    if (reversed()) t = 1 - t;
    float s = Clamp01(size);
    // The handle's centre follows the pointer; its travel is the bar minus the handle.
    return s >= 1 ? 0 : (t - s / 2) / (1 - s);
}

void Scrollbar::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != 0 || !IsInteractable()) return;
    RectTransform* h = handleRect.get();
    // A press on the handle keeps its distance from the pointer for the whole drag; a press
    // elsewhere centres the handle there.
    grabOffset_ =
        h && h->ContainsScreenPoint(e.screenPosition) ? PointerToValue(e.screenPosition) - value : 0;
    SetValue(PointerToValue(e.screenPosition) - grabOffset_);
}

void Scrollbar::OnDrag(const PointerEventData& e) {
    if (isPointerDown() && IsInteractable()) SetValue(PointerToValue(e.screenPosition) - grabOffset_);
}

void Scrollbar::OnMove(MoveDirection dir) {
    bool along = vertical() ? (dir == MoveDirection::Up || dir == MoveDirection::Down)
                            : (dir == MoveDirection::Left || dir == MoveDirection::Right);
    if (!along || !IsInteractable()) return Selectable::OnMove(dir);
    bool increase = dir == MoveDirection::Right || dir == MoveDirection::Up;
    if (reversed()) increase = !increase;
    float step = numberOfSteps > 1 ? 1.0f / (numberOfSteps - 1) : 0.1f;
    SetValue(value + (increase ? step : -step));
}

}  // namespace engine
