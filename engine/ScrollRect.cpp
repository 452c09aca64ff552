/*
 * Scrolls a content rectangle inside a view by drag, wheel, scrollbars or script, and keeps the
 * scrollbars in step with it. Each input works out a new anchored position and hands it to
 * MoveContentTo, which holds locked axes still and lets AfterMove refresh the bars and raise the
 * change event. OutOfBounds supplies the correction that brings content back to its limits, used
 * by wheel, drag and the per-frame step. Pointer events start and end a drag, while LateUpdate
 * samples its speed and afterwards springs back or coasts.
 */
#include "ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "Input.h"
#include "Registry.h"
#include "Time.h"

namespace engine {

CLAIMDESK_COMPONENT(ScrollRect);

namespace {
// The lambda runs during static initialisation; the bool only gives the call a place at namespace
// scope.
const bool kEnumNames = [] {
    EnumNames::Register<MovementType>({"Unrestricted", "Elastic", "Clamped"});
    return true;
}();
}  // namespace

// These strings are the keys by which scene and template files set the fields, so a renamed one no
// longer matches existing files.
void ScrollRect::Describe(Fields<ScrollRect>& f) {
    f.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition)
        .Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .Method("StopMovement", &ScrollRect::StopMovement);
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::Awake() {
    if (RectTransform* v = View(); v && !v->GetComponent<RectMask2D>())
        v->gameObject().AddComponent<RectMask2D>();
}

void ScrollRect::Start() {
    if (Scrollbar* s = verticalScrollbar.get())
        s->onValueChanged.AddListener([this](float v) {
            // UpdateBars writes to the bars itself. Without this guard such a write could come
            // back as a scroll request and clear the velocity.
            if (!syncingBars_) SetVerticalNormalizedPosition(v);
        });
    if (Scrollbar* s = horizontalScrollbar.get())
        s->onValueChanged.AddListener([this](float v) {
            if (!syncingBars_) SetHorizontalNormalizedPosition(v);
        });
    if (RectTransform* c = content.get()) prevContent_ = c->anchoredPosition;
    AfterMove();
}

// Returns the correction to add to the position, not the overshoot, as if the content had already
// moved by shift. With a view from 0 to 100 and content 300 wide at x = 20, out.x is -20; at x =
// -220 the right edge is at 80, so out.x is +20. A disabled axis yields 0.
Vec2 ScrollRect::OutOfBounds(Vec2 shift) const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return {};
    Rect cr = c->rect(), vr = v->rect();
    cr.x += shift.x, cr.y += shift.y;
    Vec2 out;
    // Content smaller than the view rests at the top-left; larger content must cover the view.
    if (horizontal) {
        if (cr.w <= vr.w)
            out.x = vr.x - cr.x;
        else if (cr.x > vr.x)
            out.x = vr.x - cr.x;
        else if (cr.x + cr.w < vr.x + vr.w)
            out.x = (vr.x + vr.w) - (cr.x + cr.w);
    }
    if (vertical) {
        float ctop = cr.y + cr.h, vtop = vr.y + vr.h;
        if (cr.h <= vr.h)
            out.y = vtop - ctop;
        else if (ctop < vtop)
            out.y = vtop - ctop;
        else if (cr.y > vr.y)
            out.y = vr.y - cr.y;
    }
    return out;
}

// 0 is the left or bottom end and 1 the right or top. An axis whose content fits reports its
// resting place, x = 0 or y = 1, which also avoids dividing by zero.
Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return {0, 0};
    Rect cr = c->rect(), vr = v->rect();
    Vec2 n{0, 1};
    if (cr.w > vr.w) n.x = Clamp01((vr.x - cr.x) / (cr.w - vr.w));
    if (cr.h > vr.h) n.y = Clamp01((vr.y - cr.y) / (cr.h - vr.h));
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return;
    Rect cr = c->rect(), vr = v->rect();
    Vec2 pos = c->anchoredPosition;
    // Inverts the formula in normalizedPosition and adds the difference to the anchored position.
    // With a view of height 100 at y = 0, content of height 300 at y = -200 and p.y = 0.25, the
    // bottom must be at -50, so pos.y grows by 150.
    if (cr.w > vr.w) pos.x += (vr.x - Clamp01(p.x) * (cr.w - vr.w)) - cr.x;
    if (cr.h > vr.h) pos.y += (vr.y - Clamp01(p.y) * (cr.h - vr.h)) - cr.y;
    velocity_ = {};
    MoveContentTo(pos);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    // The other axis is read back clamped, so if it was dragged past an end it returns to that
    // end.
    SetNormalizedPosition({normalizedPosition().x, y});
}
void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::MoveContentTo(Vec2 anchored) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) anchored.x = c->anchoredPosition.x;
    if (!vertical) anchored.y = c->anchoredPosition.y;
    c->anchoredPosition = anchored;
    AfterMove();
}

void ScrollRect::AfterMove() {
    UpdateBars();
    Vec2 n = normalizedPosition();
    // Normalized values are clamped, so dragging further past an end raises no event. A negative
    // stored x cannot come from clamping; it marks that nothing was recorded yet, and that first
    // record is silent.
    if (!(n == lastNormalized_)) {
        bool first = lastNormalized_.x < 0;
        lastNormalized_ = n;
        if (!first) onValueChanged.Invoke(n);
    }
}

void ScrollRect::UpdateBars() {
    Vec2 n = normalizedPosition();
    RectTransform* c = content.get();
    RectTransform* v = View();
    syncingBars_ = true;
    if (c && v) {
        Rect cr = c->rect(), vr = v->rect();
        if (Scrollbar* s = verticalScrollbar.get()) {
            // The handle covers the visible share: a view of 100 over content of 300 gives a
            // third.
            s->SetSize(cr.h > 0 ? std::min(1.0f, vr.h / cr.h) : 1);
            s->SetValue(n.y);
        }
        if (Scrollbar* s = horizontalScrollbar.get()) {
            s->SetSize(cr.w > 0 ? std::min(1.0f, vr.w / cr.w) : 1);
            s->SetValue(n.x);
        }
    }
    syncingBars_ = false;
}

void ScrollRect::Scroll(float steps) {
    RectTransform* c = content.get();
    if (!c || steps == 0) return;
    Vec2 pos = c->anchoredPosition;
    // Wheel away from the user shows what is above: the content moves down (or right for a row).
    if (vertical)
        pos.y -= steps * scrollSensitivity;
    else if (horizontal)
        pos.x += steps * scrollSensitivity;
    velocity_ = {};
    MoveContentTo(pos);
    // OutOfBounds must see the content after the first move. Elastic views are corrected at once
    // too, so the wheel never leaves them overshot.
    if (movementType != MovementType::Unrestricted) MoveContentTo(c->anchoredPosition + OutOfBounds());
}

namespace {
// Over-dragging past an end moves less and less, like pulling on a spring.
float Rubber(float over, float viewSize) {
    // The result keeps the sign of over and stays below viewSize. With a view of 100, an overshoot
    // of 20 gives about 9.9.
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1 : 1);
}
}  // namespace

void ScrollRect::OnPointerDown(const PointerEventData& e) {
    if (e.button != 0 || !content) return;
    dragging_ = true;
    dragStartPointer_ = e.screenPosition;
    dragStartContent_ = content->anchoredPosition;
    prevContent_ = dragStartContent_;
    velocity_ = {};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* c = content.get();
    if (!dragging_ || !c) return;
    Vec2 ppu = c->PixelsPerUnit();
    Vec2 d = e.screenPosition - dragStartPointer_;
    // Measured from the start of the drag, so clamping and rubber do not add up between events.
    // Screen y runs opposite to content y, hence the minus sign.
    Vec2 pos = dragStartContent_ + Vec2{d.x / std::max(1e-3f, ppu.x), -d.y / std::max(1e-3f, ppu.y)};
    if (!horizontal) pos.x = c->anchoredPosition.x;
    if (!vertical) pos.y = c->anchoredPosition.y;
    Vec2 over = OutOfBounds(pos - c->anchoredPosition);
    if (movementType == MovementType::Clamped) {
        pos = pos + over;
    } else if (movementType == MovementType::Elastic) {
        Rect vr = View()->rect();
        // Adding over lands on the edge; subtracting the rubber value, which has the same sign,
        // leaves the content a reduced distance outside it.
        if (over.x != 0) pos.x = pos.x + over.x - Rubber(over.x, vr.w);
        if (over.y != 0) pos.y = pos.y + over.y - Rubber(over.y, vr.h);
    }
    MoveContentTo(pos);
}

void ScrollRect::OnPointerUp(const PointerEventData& e) {
    if (e.button == 0) dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime;
    // The wheel scrolls the view under the pointer (a widget inside it may be what the pointer hits).
    if (float wheel = Input::mouseScroll(); wheel != 0) {
        Vec2 mp = Input::mousePosition();
        RectTransform* v = View();
        GameObject* hit = RaycastUI(mp);
        if (v && v->ContainsScreenPoint(mp) && hit && hit->transform().IsChildOf(&transform())) Scroll(wheel);
    }
    if (dragging_) {
        if (dt > 0) {
            Vec2 inst = (c->anchoredPosition - prevContent_) / dt;
            // Blends in a share of the newest speed, 20% at dt = 0.02, so one uneven frame does
            // not decide the coasting speed after release.
            velocity_ = Vec2::Lerp(velocity_, inst, std::min(1.0f, dt * 10));
        }
        prevContent_ = c->anchoredPosition;
        return;
    }
    Vec2 over = OutOfBounds();
    Vec2 pos = c->anchoredPosition;
    if (movementType == MovementType::Clamped && (over.x != 0 || over.y != 0)) {
        pos = pos + over;
        velocity_ = {};
    } else if (movementType == MovementType::Elastic && (over.x != 0 || over.y != 0)) {
        // Spring back, most of the way within `elasticity` seconds.
        float k = elasticity > 0 ? 1 - std::exp(-dt * 4 / elasticity) : 1;
        pos = pos + over * k;
        // Adds the rest of the correction within half a unit, since the exponential approach alone
        // would never quite arrive.
        if (std::abs(over.x) < 0.5f) pos.x += over.x - over.x * k;
        if (std::abs(over.y) < 0.5f) pos.y += over.y - over.y * k;
        velocity_ = {};
    } else if (inertia && (velocity_.x != 0 || velocity_.y != 0)) {
        // The rate is the share of speed left after one second, whatever the frame rate: at 0.25,
        // half a second halves it.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        if (velocity_.Length() < 1) velocity_ = {};
        pos = pos + velocity_ * dt;
    } else {
        velocity_ = {};
    }
    if (!(pos == c->anchoredPosition)) MoveContentTo(pos);
    // Content that grew or shrank (layout, new rows) changes the bars without moving.
    else
        UpdateBars();
    prevContent_ = c->anchoredPosition;
}

}  // namespace engine
