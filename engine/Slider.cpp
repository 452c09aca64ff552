/*
 * Maps a value between two limits to a fill and a handle position, and maps pointer and key input
 * back to a value. Input and the setters end in Set, which limits and stores the value and redraws
 * before notifying. Drawing and dragging both work on a 0..1 fraction along the slider's axis,
 * flipped when the direction is reversed.
 */
#include "Slider.h"

#include <algorithm>
#include <cmath>

#include "Registry.h"

namespace engine {

CLAIMDESK_COMPONENT(Slider);

namespace {
const bool kEnumNames = [] {
    EnumNames::Register<SliderDirection>({"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
    return true;
}();
}  // namespace

void Slider::Describe(Fields<Slider>& f) {
    f.Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

void Slider::Start() {
    Set(value, false);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    // The limits may be given in either order; sorting them matters because std::clamp needs low
    // before high.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN is unequal even to itself, so once stored it would count as a change on each call.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value;
    value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value);
}

// Equal limits give 0 instead of a division by zero. Inverted limits work too: from 10 to 0, a
// value of 2.5 gives -7.5 / -10 = 0.75.
float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * Clamp01(t));
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    int axis = vertical() ? 1 : 0;
    auto setAxis = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.get()) {
        auto* img = fill->GetComponent<Image>();
        // A filled image keeps its rectangle and changes the amount drawn; other fills are resized
        // through their anchors.
        if (img && img->type == ImageType::Filled) {
            img->fillAmount = t;
            img->fillMethod = axis == 0 ? FillMethod::Horizontal : FillMethod::Vertical;
            img->fillOrigin = reversed() ? 1 : 0;
        } else if (reversed()) {
            // A reversed fill grows from the far end: a fraction of 0.25 spans 0.75 to 1.
            setAxis(fill->anchorMin, 1 - t), setAxis(fill->anchorMax, 1);
        } else {
            setAxis(fill->anchorMin, 0), setAxis(fill->anchorMax, t);
        }
    }
    if (RectTransform* h = handleRect.get()) {
        float p = reversed() ? 1 - t : t;
        // Both anchors share one point, so the handle keeps a fixed size along the axis.
        setAxis(h->anchorMin, p), setAxis(h->anchorMax, p);
    }
}

namespace {
// The rectangle a slider's pointer position is measured in: the handle's or the fill's container.
RectTransform* SlideArea(RectTransform* handle, RectTransform* fill, RectTransform* self) {
    // The container stays still while the handle moves, and the anchors are fractions of it, so a
    // pointer position in it maps directly to a value.
    if (handle && handle->ParentRect()) return handle->ParentRect();
    if (fill && fill->ParentRect()) return fill->ParentRect();
    return self;
}
}  // namespace

void Slider::DragTo(Vec2 screen) {
    RectTransform* area = SlideArea(handleRect.get(), fillRect.get(), GetComponent<RectTransform>());
    if (!area) return;
    Vec2 n = area->NormalizedPoint(screen);
    float t = vertical() ? n.y : n.x;
    if (reversed()) t = 1 - t;
    // The difference can leave 0..1 near the ends; SetNormalizedValue clamps it.
    SetNormalizedValue(t - grabOffset_);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != 0 || !IsInteractable()) return;
    grabOffset_ = 0;
    // Grabbing the handle off-centre keeps that offset, so the handle does not jump under the finger.
    RectTransform* h = handleRect.get();
    RectTransform* area = SlideArea(h, fillRect.get(), GetComponent<RectTransform>());
    if (h && area && h->ContainsScreenPoint(e.screenPosition)) {
        Vec2 n = area->NormalizedPoint(e.screenPosition);
        float t = vertical() ? n.y : n.x;
        if (reversed()) t = 1 - t;
        // Grabbed at 0.53 with the value at 0.5, the offset is 0.03, so dragging to 0.73 gives
        // 0.7. Returning here leaves the value unchanged until the pointer moves.
        grabOffset_ = t - normalizedValue();
        return;
    }
    DragTo(e.screenPosition);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (isPointerDown() && IsInteractable()) DragTo(e.screenPosition);
}

void Slider::OnMove(MoveDirection dir) {
    bool along = vertical() ? (dir == MoveDirection::Up || dir == MoveDirection::Down)
                            : (dir == MoveDirection::Left || dir == MoveDirection::Right);
    // Moves across the axis go on to navigation. With navigation off, the base call finds no
    // neighbour, so keys leave the slider unchanged.
    if (!along || navigation.mode == NavigationMode::None || !IsInteractable())
        return Selectable::OnMove(dir);
    // A tenth of the range per move, so 0 to 50 moves by 5; whole-number sliders move by 1.
    float step = wholeNumbers ? 1 : (maxValue - minValue) * 0.1f;
    bool increase = dir == MoveDirection::Right || dir == MoveDirection::Up;
    if (reversed()) increase = !increase;
    SetValue(value + (increase ? step : -step));
}

}  // namespace engine
