/*
 * Reads one resolved control out of the input state and holds the text helpers shared by the
 * binding code. ReadControl picks the state to read by the control's source, shapes sticks and
 * triggers with the deadzone settings, and cuts vectors down to the wanted component. Pad sources
 * look at all matching pads and keep the strongest value. The magnitude is computed last, from the
 * final value, and decides whether a press order survives.
 */
#include "internal/InputControl.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine::input_detail {

// The cast to unsigned char matters: tolower is undefined for negative char values other than EOF,
// which non-ASCII bytes can produce.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool SameText(const std::string& a, const std::string& b) {
    return Lower(a) == Lower(b);
}

// Empty pieces are dropped, so "A;;B;" gives {"A", "B"} and an empty string gives an empty list.
// Spaces around names are kept.
std::vector<std::string> SplitGroups(const std::string& groups) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= groups.size()) {
        size_t end = groups.find(';', start);
        if (end == std::string::npos) end = groups.size();
        std::string g = groups.substr(start, end - start);
        if (!g.empty()) out.push_back(g);
        // At the last piece end equals the size, so start becomes size + 1 and the loop ends.
        start = end + 1;
    }
    return out;
}

// The kinds of control one event can move.
uint32_t EventSources(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp:
            return Bit(Src::Key) | Bit(Src::AnyKey);
        case T::PointerMove:
            return Bit(Src::Pointer) | Bit(Src::Delta);
        case T::PointerDown:
        case T::PointerUp:
            return Bit(Src::Pointer) | Bit(Src::Delta) | Bit(Src::MouseButton);
        case T::Scroll:
            return Bit(Src::Scroll);
        case T::Text:
        case T::Quit:
        case T::FocusLost:
        case T::FocusGained:
            return 0;
        default:
            // Event types not listed above count as gamepad events, so a new non-pad type needs
            // its own case.
            return kPadBits;
    }
}

namespace {

// Rescales the range between the two settings to 0..1 and keeps the sign, so the output starts
// from 0 at the edge instead of jumping. With lo 0.2 and hi 0.8, -0.5 gives -(0.3 / 0.6) = -0.5,
// and 0.9 gives 1. The max() prevents division by zero when both settings are equal.
float Deadzone(float v) {
    float m = std::fabs(v), lo = InputActionSettings::stickDeadzoneMin,
          hi = InputActionSettings::stickDeadzoneMax;
    if (m < lo) return 0;
    float adj = m >= hi ? 1.0f : (m - lo) / std::max(1e-6f, hi - lo);
    return std::copysign(adj, v);
}

// Applies the deadzone to the length, not to each axis, so the direction is kept. With the same
// settings (0.54, 0.72) has length 0.9 and becomes (0.6, 0.8). The zero test also avoids dividing
// by a zero length.
Vec2 StickDeadzone(Vec2 v) {
    float m = v.Length();
    float adj = Deadzone(m);
    return adj == 0 ? Vec2{} : v * (adj / m);
}

// The four directions give one-sided values that are never negative: y = -0.4 reads as 0 for Up
// and 0.4 for Down.
InputValue Component(Vec2 v, Comp c) {
    switch (c) {
        case Comp::Whole:
            return Vector(v);
        case Comp::X:
            return Number(v.x);
        case Comp::Y:
            return Number(v.y);
        case Comp::Up:
            return Number(std::max(0.0f, v.y));
        case Comp::Down:
            return Number(std::max(0.0f, -v.y));
        case Comp::Left:
            return Number(std::max(0.0f, -v.x));
        case Comp::Right:
            return Number(std::max(0.0f, v.x));
    }
    return {};
}

// A negative kind accepts any pad.
bool PadMatches(const InputState::Pad& p, int kind) {
    return kind < 0 || static_cast<int>(p.kind) == kind;
}

float PadHeld(const InputState::Pad& p, GamepadButton b) {
    return p.held[static_cast<int>(b)] ? 1.0f : 0.0f;
}

}  // namespace

Reading ReadControl(const Control& c, const InputState& st) {
    Reading r;
    r.path = &c.path;
    float press = InputActionSettings::defaultButtonPressPoint;
    switch (c.src) {
        case Src::Never:
            break;
        case Src::Key: {
            bool ha = st.Key(c.a), hb = c.b && st.Key(c.b);
            r.value = Number(ha || hb ? 1.0f : 0.0f);
            r.button = true;
            uint64_t oa = ha ? st.KeyPressOrder(c.a) : 0, ob = hb ? st.KeyPressOrder(c.b) : 0;
            // When both keys of a pair such as "shift" are held, the earlier press counts. When
            // one order is 0, max() picks the other.
            r.order = oa && ob ? std::min(oa, ob) : std::max(oa, ob);
            break;
        }
        case Src::AnyKey:
            r.value = Number(st.AnyKeyHeld() ? 1.0f : 0.0f);
            break;
        case Src::MouseButton:
            r.value = Number(st.Button(c.a) ? 1.0f : 0.0f);
            r.button = true;
            r.order = st.Button(c.a) ? st.ButtonPressOrder(c.a) : 0;
            break;
        case Src::Pointer:
            r.value = Component(st.pointer(), c.comp);
            break;
        case Src::Delta:
            r.value = Component(st.delta(), c.comp);
            break;
        case Src::Scroll:
            r.value = Component(st.scroll(), c.comp);
            break;
        case Src::PadButton: {
            r.button = true;
            for (const auto& p : st.pads()) {
                if (!PadMatches(p, c.padKind) || !p.held[c.a]) continue;
                r.value = Number(1);
                uint64_t o = p.pressOrder[c.a];
                // The earliest press among the matching pads wins; 0 marks that none has been
                // found yet.
                r.order = r.order ? std::min(r.order, o) : o;
            }
            break;
        }
        case Src::PadStick: {
            Vec2 best{};
            int ax = c.a == 0 ? static_cast<int>(GamepadAxis::LeftX) : static_cast<int>(GamepadAxis::RightX);
            for (const auto& p : st.pads()) {
                if (!PadMatches(p, c.padKind)) continue;
                // Relies on each stick's Y axis following its X axis in GamepadAxis. The deadzone
                // comes before the comparison, so a drifting pad at rest cannot win over a used
                // one.
                Vec2 v = StickDeadzone({p.axes[ax], p.axes[ax + 1]});
                if (v.Length() > best.Length()) best = v;
            }
            r.value = Component(best, c.comp);
            break;
        }
        case Src::PadTrigger: {
            float best = 0;
            for (const auto& p : st.pads())
                if (PadMatches(p, c.padKind)) best = std::max(best, Deadzone(p.axes[c.a]));
            r.value = Number(best);
            // Triggers act as buttons too: their press counts from the moment they pass the press point.
            r.button = false;
            break;
        }
        case Src::PadDpad: {
            Vec2 best{};
            for (const auto& p : st.pads()) {
                if (!PadMatches(p, c.padKind)) continue;
                Vec2 v{PadHeld(p, GamepadButton::DpadRight) - PadHeld(p, GamepadButton::DpadLeft),
                       PadHeld(p, GamepadButton::DpadUp) - PadHeld(p, GamepadButton::DpadDown)};
                if (v.Length() > best.Length()) best = v;
            }
            // Normalizing comes before the component is taken, so on a diagonal dpad/x reads about
            // 0.71, not 1.
            r.value = Component(best.Normalized(), c.comp);
            break;
        }
    }
    r.mag = r.value.Magnitude();
    // A reading below the press point is not a press, so it must not carry an order into the
    // modifier check.
    if (r.mag < press) r.order = 0;
    return r;
}

}  // namespace engine::input_detail
