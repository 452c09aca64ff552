/*
 * Turns textual control paths into values and drives input actions from them. ResolvePath compiles
 * a path into Control records, which an action keeps inside its CompiledBindings. Each frame
 * ActionSystem::Update replays the events on a copy of the input state; after each one, Evaluate
 * reads the bindings of the actions concerned through ReadBinding, moves the action's phase on and
 * calls subscribers through Raise. Those callbacks may disable or destroy actions, so liveness is
 * checked around them. Maps and assets group the actions and supply the mask and device limits,
 * and a loader builds them from JSON.
 */
#include "InputActions.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "DataFolder.h"
#include "Engine.h"
#include "Input.h"
#include "Log.h"

namespace engine {

namespace {

// Works byte by byte; the unsigned char parameter keeps std::tolower off negative values, for
// which it is undefined.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Compares names without regard to case: "UI" and "ui" are the same map, action, scheme or group.
bool SameText(const std::string& a, const std::string& b) {
    return Lower(a) == Lower(b);
}

// Splits at ';' and drops empty pieces, without trimming spaces. For "A;;B" the pieces start at 0,
// 2 and 3: "A", an empty one that is skipped, and "B", giving {"A", "B"}.
std::vector<std::string> SplitGroups(const std::string& groups) {
    std::vector<std::string> out;
    size_t start = 0;
    // start may equal the size, as after a trailing ';'; substr then returns an empty piece. The
    // last piece sets start to size + 1, which ends the loop.
    while (start <= groups.size()) {
        size_t end = groups.find(';', start);
        if (end == std::string::npos) end = groups.size();
        std::string g = groups.substr(start, end - start);
        if (!g.empty()) out.push_back(g);
        start = end + 1;
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Controls: a resolved path reads one value from an InputState.

// Internal types have a namespace of their own, clear of other engine files.
namespace input_detail {

// The values serve as bit positions in the 32-bit masks built by Bit, so there is room for 32
// kinds at most. EventSources reports Never for no event.
enum class Src {
    Never,
    Key,
    AnyKey,
    MouseButton,
    Pointer,
    Delta,
    Scroll,
    PadButton,
    PadStick,
    PadTrigger,
    PadDpad
};
// X and Y keep their sign; the four directions are halves of an axis that read 0 on the opposite
// side.
enum class Comp { Whole, X, Y, Up, Down, Left, Right };
// Device families for device restrictions: touches and the mouse are one pointer stream.
enum class Family { None, Keyboard, Pointer, Gamepad };

// One input a binding reads, as ResolvePath leaves it. A default one has the source Never and
// reads as 0.
struct Control {
    Src src = Src::Never;
    int a = 0, b = 0;  // keys (b: the other key of a left/right pair), button or axis index, stick 0/1
    Comp comp = Comp::Whole;
    Family family = Family::None;
    int padKind = -1;  // a GamepadKind, or -1 for any pad
    // Reported to callbacks as the control that acted. Reading points at this string, so a Control
    // has to outlive the readings taken from it.
    std::string path;
};

// Lets an action's controls and an event's effects be compared with one AND: Key is 1, so its bit
// is 2, and Scroll is 6, so its bit is 64.
constexpr uint32_t Bit(Src s) {
    return 1u << static_cast<int>(s);
}
// Every gamepad source at once, for events whose exact reach is narrowed down later by
// InputAction::Reads.
constexpr uint32_t kPadBits =
    Bit(Src::PadButton) | Bit(Src::PadStick) | Bit(Src::PadTrigger) | Bit(Src::PadDpad);

// The kinds of control one event can move.
uint32_t EventSources(const InputEvent& e) {
    using T = InputEvent::Type;
    // A result of 0 makes Update skip the event altogether. Types not named here count as gamepad
    // events, so a new kind of event needs a case of its own unless it concerns pads.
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
            return 0;
        default:
            return kPadBits;
    }
}

// A sample of one control, part or binding. A null path means that nothing was read, because the
// binding mask or the device list ruled every control out; a control at rest still has a path.
struct Reading {
    InputValue value;
    float mag = 0;
    uint64_t order = 0;  // press sequence of the earliest pressed control; 0 when none or not a button
    // Set for keys, mouse buttons and pad buttons. The order of modifiers is only checked when the
    // bound control has it set.
    bool button = false;
    const std::string* path = nullptr;
};

namespace {

// Maps the range between the two settings onto 0 to 1 and keeps the sign. With limits of 0.2 and
// 0.9, 0.55 becomes 0.35 / 0.7 = 0.5 and -0.55 becomes -0.5; below 0.2 gives 0, from 0.9 on gives
// 1.
float Deadzone(float v) {
    float m = std::fabs(v), lo = InputActionSettings::stickDeadzoneMin,
          hi = InputActionSettings::stickDeadzoneMax;
    if (m < lo) return 0;
    float adj = m >= hi ? 1.0f : (m - lo) / std::max(1e-6f, hi - lo);
    return std::copysign(adj, v);
}

// Applies the dead zone to the length, not to each axis, so the direction is kept. With limits of
// 0.2 and 0.9, (0.33, 0.44) has length 0.55, is scaled to 0.5 and becomes (0.3, 0.4).
Vec2 StickDeadzone(Vec2 v) {
    float m = v.Length();
    float adj = Deadzone(m);
    // The zero test comes first because a stick at rest has m == 0, which would be a division by
    // zero.
    return adj == 0 ? Vec2{} : v * (adj / m);
}

// A scalar sits in x with the vector flag off, so Magnitude takes |x| and reading it as a Vec2
// gives (x, 0).
InputValue Number(float x) {
    return {{x, 0}, false};
}
InputValue Vector(Vec2 v) {
    return {v, true};
}

// Picks what a path asks for out of a vector. For (-0.4, 0.7), X gives -0.4, Left 0.4, Right 0 and
// Up 0.7; up is positive y.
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

// A negative kind matches any pad; otherwise only pads of that kind count.
bool PadMatches(const InputState::Pad& p, int kind) {
    return kind < 0 || static_cast<int>(p.kind) == kind;
}

float PadHeld(const InputState::Pad& p, GamepadButton b) {
    return p.held[static_cast<int>(b)] ? 1.0f : 0.0f;
}

// Samples one control from the given state without changing it. When several pads match, the
// strongest one counts. The magnitude is worked out once at the end for every source, and the
// press order is kept only for a control that reaches the press point.
Reading ReadControl(const Control& c, const InputState& st) {
    Reading r;
    r.path = &c.path;
    float press = InputActionSettings::defaultButtonPressPoint;
    switch (c.src) {
        case Src::Never:
            break;
        case Src::Key: {
            // c.b is 0 for a single key and is then not looked up.
            bool ha = st.Key(c.a), hb = c.b && st.Key(c.b);
            r.value = Number(ha || hb ? 1.0f : 0.0f);
            r.button = true;
            uint64_t oa = ha ? st.KeyPressOrder(c.a) : 0, ob = hb ? st.KeyPressOrder(c.b) : 0;
            // Of two held keys the earlier press counts; with one held, the other order is 0 and
            // max picks the real one: 5 and 9 give 5, 5 and 0 give 5.
            r.order = oa && ob ? std::min(oa, ob) : std::max(oa, ob);
            break;
        }
        // Leaves button false and order 0, so no modifier order is enforced when this is the bound
        // control.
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
                // Several pads may hold the same button: the value stays 1 and the earliest press
                // is kept.
                if (!PadMatches(p, c.padKind) || !p.held[c.a]) continue;
                r.value = Number(1);
                uint64_t o = p.pressOrder[c.a];
                r.order = r.order ? std::min(r.order, o) : o;
            }
            break;
        }
        case Src::PadStick: {
            Vec2 best{};
            // c.a is 0 or 1 for the stick. The Y axis is read at ax + 1, so GamepadAxis has to
            // list each stick's Y right after its X.
            int ax = c.a == 0 ? static_cast<int>(GamepadAxis::LeftX) : static_cast<int>(GamepadAxis::RightX);
            for (const auto& p : st.pads()) {
                if (!PadMatches(p, c.padKind)) continue;
                Vec2 v = StickDeadzone({p.axes[ax], p.axes[ax + 1]});
                if (v.Length() > best.Length()) best = v;
            }
            r.value = Component(best, c.comp);
            break;
        }
        case Src::PadTrigger: {
            float best = 0;
            // The search starts from 0, so a negative axis value cannot win.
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
                // Opposite buttons cancel each other out. The pad with the longest vector wins,
                // and normalizing afterwards turns a diagonal (1, 1) into about (0.71, 0.71), so
                // it is no stronger than a single direction.
                Vec2 v{PadHeld(p, GamepadButton::DpadRight) - PadHeld(p, GamepadButton::DpadLeft),
                       PadHeld(p, GamepadButton::DpadUp) - PadHeld(p, GamepadButton::DpadDown)};
                if (v.Length() > best.Length()) best = v;
            }
            r.value = Component(best.Normalized(), c.comp);
            break;
        }
    }
    r.mag = r.value.Magnitude();
    // The modifier comparison in ReadBinding takes a non-zero order as a real press, so a control
    // below the press point must not keep one.
    if (r.mag < press) r.order = 0;
    return r;
}

// --- path resolution ---

struct KeyName {
    // Lower case, because names are lowered before they are compared here.
    const char* name;
    // b is non-zero only for names that stand for either key of a pair, such as "shift".
    KeyCode a, b;
};

// Built on first use and kept. Several names may share a key code, as "enter" and "return" do;
// ResolveKeyboard takes the first entry whose name matches.
const std::vector<KeyName>& KeyNames() {
    static const std::vector<KeyName> names = [] {
        std::vector<KeyName> n = {{"space", SDLK_SPACE, 0},
                                  {"enter", SDLK_RETURN, 0},
                                  {"return", SDLK_RETURN, 0},
                                  {"escape", SDLK_ESCAPE, 0},
                                  {"tab", SDLK_TAB, 0},
                                  {"backspace", SDLK_BACKSPACE, 0},
                                  {"delete", SDLK_DELETE, 0},
                                  {"insert", SDLK_INSERT, 0},
                                  {"home", SDLK_HOME, 0},
                                  {"end", SDLK_END, 0},
                                  {"pageup", SDLK_PAGEUP, 0},
                                  {"pagedown", SDLK_PAGEDOWN, 0},
                                  {"uparrow", SDLK_UP, 0},
                                  {"downarrow", SDLK_DOWN, 0},
                                  {"leftarrow", SDLK_LEFT, 0},
                                  {"rightarrow", SDLK_RIGHT, 0},
                                  {"leftshift", SDLK_LSHIFT, 0},
                                  {"rightshift", SDLK_RSHIFT, 0},
                                  {"shift", SDLK_LSHIFT, SDLK_RSHIFT},
                                  {"leftctrl", SDLK_LCTRL, 0},
                                  {"rightctrl", SDLK_RCTRL, 0},
                                  {"ctrl", SDLK_LCTRL, SDLK_RCTRL},
                                  {"leftalt", SDLK_LALT, 0},
                                  {"rightalt", SDLK_RALT, 0},
                                  {"altgr", SDLK_RALT, 0},
                                  {"alt", SDLK_LALT, SDLK_RALT},
                                  {"leftmeta", SDLK_LGUI, 0},
                                  {"rightmeta", SDLK_RGUI, 0},
                                  {"leftwindows", SDLK_LGUI, 0},
                                  {"rightwindows", SDLK_RGUI, 0},
                                  {"leftcommand", SDLK_LGUI, 0},
                                  {"rightcommand", SDLK_RGUI, 0},
                                  {"leftapple", SDLK_LGUI, 0},
                                  {"rightapple", SDLK_RGUI, 0},
                                  {"meta", SDLK_LGUI, SDLK_RGUI},
                                  {"contextmenu", SDLK_APPLICATION, 0},
                                  {"capslock", SDLK_CAPSLOCK, 0},
                                  {"numlock", SDLK_NUMLOCKCLEAR, 0},
                                  {"printscreen", SDLK_PRINTSCREEN, 0},
                                  {"scrolllock", SDLK_SCROLLLOCK, 0},
                                  {"pause", SDLK_PAUSE, 0},
                                  {"minus", SDLK_MINUS, 0},
                                  {"equals", SDLK_EQUALS, 0},
                                  {"leftbracket", SDLK_LEFTBRACKET, 0},
                                  {"rightbracket", SDLK_RIGHTBRACKET, 0},
                                  {"semicolon", SDLK_SEMICOLON, 0},
                                  {"quote", SDLK_QUOTE, 0},
                                  {"comma", SDLK_COMMA, 0},
                                  {"period", SDLK_PERIOD, 0},
                                  {"slash", SDLK_SLASH, 0},
                                  {"backslash", SDLK_BACKSLASH, 0},
                                  {"backquote", SDLK_BACKQUOTE, 0},
                                  {"numpadenter", SDLK_KP_ENTER, 0},
                                  {"numpadplus", SDLK_KP_PLUS, 0},
                                  {"numpadminus", SDLK_KP_MINUS, 0},
                                  {"numpadmultiply", SDLK_KP_MULTIPLY, 0},
                                  {"numpaddivide", SDLK_KP_DIVIDE, 0},
                                  {"numpadperiod", SDLK_KP_PERIOD, 0},
                                  {"numpadequals", SDLK_KP_EQUALS, 0},
                                  {"numpad0", SDLK_KP_0, 0},
                                  {"numpad1", SDLK_KP_1, 0},
                                  {"numpad2", SDLK_KP_2, 0},
                                  {"numpad3", SDLK_KP_3, 0},
                                  {"numpad4", SDLK_KP_4, 0},
                                  {"numpad5", SDLK_KP_5, 0},
                                  {"numpad6", SDLK_KP_6, 0},
                                  {"numpad7", SDLK_KP_7, 0},
                                  {"numpad8", SDLK_KP_8, 0},
                                  {"numpad9", SDLK_KP_9, 0}};
        // Codes and names are paired by index in the loop below, so both lists need the same order
        // and length.
        static const KeyCode kF[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                     SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
        static const char* kFNames[] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                        "f7", "f8", "f9", "f10", "f11", "f12"};
        for (int i = 0; i < 12; ++i) n.push_back({kFNames[i], kF[i], 0});
        static const char* kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                         "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
        // SDL key codes of letters and digits equal their ASCII characters, so 'a' + 2 is the code
        // of "c".
        for (int i = 0; i < 26; ++i) n.push_back({kLetters[i], static_cast<KeyCode>('a' + i), 0});
        static const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        static const char* kDigitNames[] = {"digit0", "digit1", "digit2", "digit3", "digit4",
                                            "digit5", "digit6", "digit7", "digit8", "digit9"};
        // Each digit gets two names: "5" and "digit5" lead to the same key.
        for (int i = 0; i < 10; ++i) {
            n.push_back({kDigits[i], static_cast<KeyCode>('0' + i), 0});
            n.push_back({kDigitNames[i], static_cast<KeyCode>('0' + i), 0});
        }
        return n;
    }();
    return names;
}

// Expects a lower-case name. The family is set even when nothing matches, so a caller has to drop
// c on false.
bool ResolveKeyboard(const std::string& name, Control& c) {
    c.family = Family::Keyboard;
    if (name == "anykey") {
        c.src = Src::AnyKey;
        return true;
    }
    for (const auto& k : KeyNames())
        if (name == k.name) {
            c.src = Src::Key;
            c.a = k.a;
            c.b = k.b;
            return true;
        }
    return false;
}

// "position", "position/x", "delta/y", "scroll/up" -> source and component.
bool ResolveVectorControl(const std::string& name, const char* base, Src src, bool directions, Control& c) {
    // The name has to begin with the base, and what follows has to be one of the suffixes exactly:
    // "leftstick/up" leaves "/up" and matches, while "leftstickpress" leaves "press" and does not.
    std::string b = base;
    if (name.rfind(b, 0) != 0) return false;
    std::string rest = name.substr(b.size());
    static const std::pair<const char*, Comp> kComps[] = {
        {"", Comp::Whole},     {"/x", Comp::X},       {"/y", Comp::Y},        {"/up", Comp::Up},
        {"/down", Comp::Down}, {"/left", Comp::Left}, {"/right", Comp::Right}};
    for (auto& [suffix, comp] : kComps) {
        if (rest != suffix) continue;
        // Sources without directions, like position, accept only the whole vector, /x and /y;
        // "position/up" is refused.
        if (!directions && comp != Comp::Whole && comp != Comp::X && comp != Comp::Y) return false;
        c.src = src;
        c.comp = comp;
        return true;
    }
    return false;
}

// Tells which extra names ResolvePointer accepts; the three kinds read the same pointer state.
enum class PointerKind { Mouse, Pointer, Touch };

// name is taken by value because touch prefixes are cut off. "primarytouch/tap" becomes "tap",
// then "press", and ends as mouse button 0.
bool ResolvePointer(std::string name, PointerKind kind, Control& c) {
    c.family = Family::Pointer;
    if (kind == PointerKind::Touch) {
        // Touches arrive as the primary pointer: every touch reads it.
        for (const char* prefix : {"primarytouch/", "touch*/"})
            if (name.rfind(prefix, 0) == 0) name = name.substr(std::string(prefix).size());
        // Takes exactly one digit: "touch3/position" has '3' at 5 and '/' at 6 and is cut to
        // "position", while "touch10/position" has a '0' at 6, stays whole and is not found.
        if (name.size() > 7 && name.rfind("touch", 0) == 0 &&
            std::isdigit(static_cast<unsigned char>(name[5])) && name[6] == '/')
            name = name.substr(7);
        if (name == "tap") name = "press";
    }
    if (name == "press") {
        c.src = Src::MouseButton;
        c.a = 0;
        return true;
    }
    if (kind == PointerKind::Mouse) {
        static const std::pair<const char*, int> kButtons[] = {
            {"leftbutton", 0}, {"rightbutton", 1}, {"middlebutton", 2}};
        for (auto& [n, i] : kButtons)
            if (name == n) {
                c.src = Src::MouseButton;
                c.a = i;
                return true;
            }
        // Only the mouse layout offers the wheel; its directions may be bound one by one, as in
        // "scroll/up".
        if (ResolveVectorControl(name, "scroll", Src::Scroll, true, c)) return true;
    }
    return ResolveVectorControl(name, "position", Src::Pointer, false, c) ||
           ResolveVectorControl(name, "delta", Src::Delta, false, c);
}

// Tries buttons, triggers, sticks and the d-pad in turn. What c.a means depends on the source: a
// button index, an axis index for triggers, 0 or 1 for sticks.
bool ResolveGamepad(const std::string& name, int kind, Control& c) {
    c.family = Family::Gamepad;
    c.padKind = kind;
    using B = GamepadButton;
    // Names of different brands meet by position: "buttonsouth", "a" and "cross" are one button.
    // The d-pad directions are listed as buttons, so they have a press order and take part in the
    // modifier check.
    static const std::pair<const char*, B> kButtons[] = {{"buttonsouth", B::South},
                                                         {"a", B::South},
                                                         {"cross", B::South},
                                                         {"buttoneast", B::East},
                                                         {"b", B::East},
                                                         {"circle", B::East},
                                                         {"buttonwest", B::West},
                                                         {"x", B::West},
                                                         {"square", B::West},
                                                         {"buttonnorth", B::North},
                                                         {"y", B::North},
                                                         {"triangle", B::North},
                                                         {"leftshoulder", B::LeftShoulder},
                                                         {"rightshoulder", B::RightShoulder},
                                                         {"start", B::Start},
                                                         {"select", B::Select},
                                                         {"leftstickpress", B::LeftStickPress},
                                                         {"rightstickpress", B::RightStickPress},
                                                         {"guide", B::Guide},
                                                         {"misc1", B::Misc1},
                                                         {"touchpadbutton", B::Touchpad},
                                                         {"paddle1", B::Paddle1},
                                                         {"paddle2", B::Paddle2},
                                                         {"paddle3", B::Paddle3},
                                                         {"paddle4", B::Paddle4},
                                                         {"dpad/up", B::DpadUp},
                                                         {"dpad/down", B::DpadDown},
                                                         {"dpad/left", B::DpadLeft},
                                                         {"dpad/right", B::DpadRight}};
    for (auto& [n, b] : kButtons)
        if (name == n) {
            c.src = Src::PadButton;
            c.a = static_cast<int>(b);
            return true;
        }
    if (name == "lefttrigger" || name == "righttrigger") {
        c.src = Src::PadTrigger;
        c.a = static_cast<int>(name == "lefttrigger" ? GamepadAxis::LeftTrigger : GamepadAxis::RightTrigger);
        return true;
    }
    if (ResolveVectorControl(name, "leftstick", Src::PadStick, true, c)) {
        c.a = 0;
        return true;
    }
    if (ResolveVectorControl(name, "rightstick", Src::PadStick, true, c)) {
        c.a = 1;
        return true;
    }
    // Directions are off here since "dpad/up" and its like were matched as buttons above.
    return ResolveVectorControl(name, "dpad", Src::PadDpad, false, c);
}

// Device layouts this platform knows of but never has: their bindings load and stay at rest.
bool AbsentLayout(const std::string& layout) {
    // ResolvePath does not check a plain control name behind such a layout, so
    // "<Joystick>/trigger" loads whatever the name is.
    static const char* kAbsent[] = {"joystick",      "xrcontroller",   "pen",
                                    "virtualmouse",  "trackeddevice",  "xrhmd",
                                    "accelerometer", "gyroscope",      "gravitysensor",
                                    "sensor",        "attitudesensor", "linearaccelerationsensor"};
    for (const char* a : kAbsent)
        if (layout == a) return true;
    return false;
}

// The result -1 is ambiguous, as it stands for any pad and for no pad at all; isGamepad tells the
// two apart.
int GamepadLayoutKind(const std::string& layout, bool& isGamepad) {
    isGamepad = true;
    if (layout == "gamepad") return -1;
    if (layout == "xinputcontroller" || layout == "xboxonegamepad" || layout == "xboxgamepad")
        return static_cast<int>(GamepadKind::Xbox);
    if (layout == "dualshockgamepad" || layout == "dualshock4gamepadhid" || layout == "dualsensegamepadhid" ||
        layout == "dualshock3gamepadhid")
        return static_cast<int>(GamepadKind::PlayStation);
    if (layout == "switchprocontrollerhid") return static_cast<int>(GamepadKind::Nintendo);
    isGamepad = false;
    return -1;
}

// Gives None for unknown layouts as well as for absent ones; KnownLayout tells them apart.
Family LayoutFamily(const std::string& layoutLower) {
    bool pad = false;
    GamepadLayoutKind(layoutLower, pad);
    if (pad) return Family::Gamepad;
    if (layoutLower == "keyboard") return Family::Keyboard;
    if (layoutLower == "mouse" || layoutLower == "pointer" || layoutLower == "touchscreen")
        return Family::Pointer;
    return Family::None;
}

bool KnownLayout(const std::string& layoutLower) {
    return LayoutFamily(layoutLower) != Family::None || AbsentLayout(layoutLower);
}

// Expects layout and name in lower case. False means either that the layout has no such control or
// that the layout itself is not one that can be read.
bool ResolveOnLayout(const std::string& layout, const std::string& name, Control& c) {
    bool pad = false;
    int kind = GamepadLayoutKind(layout, pad);
    if (pad) return ResolveGamepad(name, kind, c);
    if (layout == "keyboard") return ResolveKeyboard(name, c);
    if (layout == "mouse") return ResolvePointer(name, PointerKind::Mouse, c);
    if (layout == "pointer") return ResolvePointer(name, PointerKind::Pointer, c);
    if (layout == "touchscreen") return ResolvePointer(name, PointerKind::Touch, c);
    return false;
}

// Usages name controls by purpose across devices.
const std::map<std::string, std::vector<std::pair<const char*, const char*>>>& Usages() {
    // The keys are lower case for the lookup; devices and controls keep their mixed spelling
    // because ResolvePath joins them into the reported path, such as "<Keyboard>/numpadEnter".
    static const std::map<std::string, std::vector<std::pair<const char*, const char*>>> u = {
        {"submit", {{"Keyboard", "enter"}, {"Keyboard", "numpadEnter"}, {"Gamepad", "buttonSouth"}}},
        {"cancel", {{"Keyboard", "escape"}, {"Gamepad", "buttonEast"}}},
        {"back", {{"Keyboard", "escape"}, {"Gamepad", "buttonEast"}}},
        {"primaryaction", {{"Mouse", "leftButton"}, {"Gamepad", "buttonSouth"}}},
        {"secondaryaction", {{"Mouse", "rightButton"}, {"Gamepad", "buttonEast"}}},
        {"point", {{"Mouse", "position"}}},
        {"primary2daxis", {{"Gamepad", "leftStick"}}},
        {"secondary2daxis", {{"Gamepad", "rightStick"}}},
        {"hatswitch", {{"Gamepad", "dpad"}}}};
    return u;
}

// Resolves a control path into the controls it reads; throws with the reason on a bad path.
std::vector<Control> ResolvePath(const std::string& path) {
    if (path.empty()) throw InputActionError("an empty control path");
    std::string layout, rest;
    // For "<Gamepad>/start", close is 8, so the layout is the 7 characters "gamepad" and rest is
    // "/start". "*" stands for any device and has no brackets.
    if (path[0] == '<') {
        size_t close = path.find('>');
        if (close == std::string::npos) throw InputActionError("control path \"" + path + "\" lacks '>'");
        layout = Lower(path.substr(1, close - 1));
        rest = path.substr(close + 1);
    } else if (path[0] == '*') {
        layout = "*";
        rest = path.substr(1);
    } else {
        throw InputActionError("control path \"" + path + "\" must start with <Device> or *");
    }
    // Two characters are the least that can name a control: the slash and one more. This also
    // makes name.front() below valid.
    if (rest.size() < 2 || rest[0] != '/')
        throw InputActionError("control path \"" + path + "\" names no control after the device");
    // Checked before the control, so that a mistyped device is reported as such.
    if (layout != "*" && !KnownLayout(layout))
        throw InputActionError("unknown device \"<" + path.substr(1, path.find('>') - 1) + ">\" in \"" +
                               path + "\"");
    std::string name = Lower(rest.substr(1));
    std::vector<Control> out;
    // Gives one control that reads 0 but still has a path, so the binding is kept and listed.
    auto never = [&] {
        Control c;
        c.path = path;
        return std::vector<Control>{c};
    };
    if (name.front() == '{') {
        if (name.back() != '}') throw InputActionError("usage in \"" + path + "\" lacks '}'");
        // The braces are cut off: "{cancel}" has 8 characters, of which the 6 from index 1 remain.
        auto it = Usages().find(name.substr(1, name.size() - 2));
        if (it == Usages().end()) throw InputActionError("unknown usage in \"" + path + "\"");
        if (AbsentLayout(layout)) return never();
        // None stands for no preference here, so "*" keeps every entry of the usage.
        Family want = layout == "*" ? Family::None : LayoutFamily(layout);
        for (auto& [dev, control] : it->second) {
            std::string devLower = Lower(dev);
            // Families are compared, not layouts: "<Keyboard>/{Cancel}" keeps only escape, and
            // "<Touchscreen>/{Point}" accepts the mouse entry.
            if (want != Family::None && LayoutFamily(devLower) != want) continue;
            Control c;
            // A brand layout keeps its pad kind; other layouts read the usage's own device.
            std::string on = want == Family::Gamepad ? layout : devLower;
            if (!ResolveOnLayout(on, Lower(control), c)) continue;
            // Callbacks then see the control that acted, such as "<Keyboard>/escape", and not the
            // usage.
            c.path = std::string("<") + dev + ">/" + control;
            out.push_back(c);
        }
        // The usage exists but this device has no control for it, as in "<Keyboard>/{Point}"; that
        // is not an error.
        if (out.empty()) return never();
        return out;
    }
    if (AbsentLayout(layout)) return never();
    if (layout == "*") {
        for (const char* l : {"keyboard", "mouse", "gamepad"}) {
            Control c;
            if (ResolveOnLayout(l, name, c)) {
                c.path = path;
                out.push_back(c);
            }
        }
    } else {
        Control c;
        if (ResolveOnLayout(layout, name, c)) {
            c.path = path;
            out.push_back(c);
        }
    }
    if (out.empty()) throw InputActionError("unknown control \"" + path + "\"");
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Bindings compiled for evaluation.

enum class CompositeKind { None, OneModifier, TwoModifiers, Vector2D, Axis1D };

// One path of a composite part. A part with several paths has several of these under the same
// name, and ReadPart merges them.
struct PartBinding {
    std::string part;
    std::vector<Control> controls;
    std::vector<std::string> groups;  // empty: the composite's
};

}  // namespace input_detail
using namespace input_detail;

// A binding in the form that is evaluated. A plain one uses controls; a composite uses parts and
// leaves controls empty. Readings point into it; the action holds it by unique_ptr, so it stays in
// place when more bindings are added.
struct CompiledBinding {
    CompositeKind kind = CompositeKind::None;
    std::string path;  // plain: the path; composite: the type
    std::vector<Control> controls;
    std::vector<std::string> groups;
    std::vector<PartBinding> parts;
    int mode = 0;         // 2D vector: 0 digital normalized, 1 digital, 2 analog
    bool ordered = true;  // modifiers must go down before a button binding
    InputValue last;      // pass-through: the reading at the previous evaluation
};

// Never negative: the length of a vector or the absolute value of a scalar.
float InputValue::Magnitude() const {
    return vector ? v.Length() : std::fabs(v.x);
}

namespace {

// The mask and device limits of an asset for one evaluation. It points into the asset, so it is
// built anew each time and not kept.
struct Filter {
    const std::string* mask = nullptr;  // binding group, or null
    const std::vector<std::string>* devices = nullptr;
    // One family for each listed device, which is what DeviceAllowed compares.
    std::vector<Family> families;
};

// "<Gamepad>" or "Gamepad" -> "gamepad".
std::string LayoutOf(const std::string& device) {
    std::string d = device;
    if (d.size() >= 2 && d.front() == '<' && d.back() == '>') d = d.substr(1, d.size() - 2);
    return Lower(d);
}

// An action without a map, or a map without an asset, has no limits. A device list that is present
// but empty differs from none: no family matches, so every control is ruled out.
Filter FilterFor(const InputActionAsset* asset) {
    Filter f;
    if (!asset) return f;
    f.mask = &asset->bindingMask();
    if (asset->devices()) {
        f.devices = &*asset->devices();
        for (const auto& d : *asset->devices()) f.families.push_back(LayoutFamily(LayoutOf(d)));
    }
    return f;
}

// Passes when there is no mask or the binding has no groups; otherwise one group has to equal the
// mask, ignoring case.
bool GroupsMatch(const std::vector<std::string>& groups, const Filter& f) {
    if (!f.mask || f.mask->empty() || groups.empty()) return true;
    return std::any_of(groups.begin(), groups.end(),
                       [&](const std::string& g) { return SameText(g, *f.mask); });
}

// Works on families, so allowing "<Mouse>" also lets touches through, and one gamepad brand lets
// all pads through.
bool DeviceAllowed(const Control& c, const Filter& f) {
    if (!f.devices) return true;
    return std::find(f.families.begin(), f.families.end(), c.family) != f.families.end();
}

// Merges alternatives into one reading: the strongest control gives value and path, the first one
// winning a tie, and the earliest press among them gives the order. Two held keys with orders 7
// and 4 yield the first key's path with order 4.
Reading ReadControls(const std::vector<Control>& controls, const InputState& st, const Filter& f) {
    Reading best;
    for (const Control& c : controls) {
        if (!DeviceAllowed(c, f)) continue;
        Reading r = ReadControl(c, st);
        uint64_t order = r.order;
        // The first allowed control is taken even at rest, so best.path is null only when none was
        // allowed.
        if (!best.path || r.mag > best.mag) {
            // Copying r overwrites the order gathered so far, which is therefore saved and put
            // back.
            uint64_t keep = best.order;
            best = r;
            best.order = keep;
        }
        if (order) best.order = best.order ? std::min(best.order, order) : order;
    }
    return best;
}

// Merges all entries of one part by the same rules as ReadControls. Groups of an entry replace
// those of the composite, so one path of a part can belong to a scheme of its own.
Reading ReadPart(const CompiledBinding& b, const char* part, const InputState& st, const Filter& f) {
    Reading best;
    for (const PartBinding& p : b.parts) {
        if (p.part != part || !GroupsMatch(p.groups.empty() ? b.groups : p.groups, f)) continue;
        Reading r = ReadControls(p.controls, st, f);
        // Skipped so that a null path still means that no entry was allowed.
        if (!r.path) continue;
        uint64_t order = r.order;
        if (!best.path || r.mag > best.mag) {
            uint64_t keep = best.order;
            best = r;
            best.order = keep;
        }
        if (order) best.order = best.order ? std::min(best.order, order) : order;
    }
    return best;
}

// For a composite the groups are tested part by part in ReadPart, not here. The composite's type
// serves as path until a part takes its place, so a composite always returns a path, even at rest.
Reading ReadBinding(const CompiledBinding& b, const InputState& st, const Filter& f) {
    float press = InputActionSettings::defaultButtonPressPoint;
    if (b.kind == CompositeKind::None)
        return GroupsMatch(b.groups, f) ? ReadControls(b.controls, st, f) : Reading{};
    Reading out;
    out.path = &b.path;
    switch (b.kind) {
        case CompositeKind::None:
            break;
        case CompositeKind::OneModifier:
        case CompositeKind::TwoModifiers: {
            Reading bind = ReadPart(b, "binding", st, f);
            std::vector<Reading> mods;
            if (b.kind == CompositeKind::OneModifier)
                mods.push_back(ReadPart(b, "modifier", st, f));
            else
                mods = {ReadPart(b, "modifier1", st, f), ReadPart(b, "modifier2", st, f)};
            // Without an allowed "binding" control there is nothing to pass on.
            bool ok = bind.path != nullptr;
            // Each modifier has to reach the press point. Where orders exist, it must also have
            // gone down first: with 0 at order 5, Shift at 3 passes and Shift at 8 blocks.
            // Modifiers without an order, such as triggers, are only tested for their strength.
            for (const Reading& m : mods) {
                if (m.mag < press) ok = false;
                // A modifier pressed after the key does not turn "0" into "Shift+0".
                else if (b.ordered && bind.button && bind.order && m.order > bind.order)
                    ok = false;
            }
            if (!ok) break;
            // The bound control's own value and path are passed through; the modifiers only open
            // the gate.
            out = bind;
            break;
        }
        case CompositeKind::Vector2D: {
            // The order of the names fixes the indices used below: 0 and 1 for up and down, 2 and
            // 3 for left and right.
            const char* names[] = {"up", "down", "left", "right"};
            float m[4];
            const std::string* driver = nullptr;
            float driverMag = 0;
            for (int i = 0; i < 4; ++i) {
                Reading r = ReadPart(b, names[i], st, f);
                // Analog keeps the strength of each part; the digital modes turn it into 0 or 1 at
                // the press point.
                m[i] = b.mode == 2 ? r.mag : (r.mag >= press ? 1.0f : 0.0f);
                // The strongest part is reported as the control that acted; at rest the
                // composite's type stays.
                if (r.path && r.mag > driverMag) {
                    driverMag = r.mag;
                    driver = r.path;
                }
            }
            // Opposite parts cancel out in the digital modes. Up and right give (1, 1) in digital
            // mode and about (0.71, 0.71) when normalized.
            Vec2 v{m[3] - m[2], m[0] - m[1]};
            if (b.mode == 0) v = v.Normalized();
            out.value = Vector(v);
            if (driver) out.path = driver;
            break;
        }
        case CompositeKind::Axis1D: {
            Reading neg = ReadPart(b, "negative", st, f), pos = ReadPart(b, "positive", st, f);
            // Both sides held equally give 0. On such a tie the positive side's path is reported.
            out.value = Number(pos.mag - neg.mag);
            const Reading& d = pos.mag >= neg.mag ? pos : neg;
            if (d.path) out.path = d.path;
            break;
        }
    }
    // Worked out here because the vector and axis cases only set the value.
    out.mag = out.value.Magnitude();
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The frame evaluation of every enabled action.

struct ActionSystem {
    // Never freed: actions with static lifetime may be destroyed after it would have been.
    static std::vector<InputAction*>& Enabled() {
        // A function-local static is created on first use, so an action enabled during the static
        // initialisation of another file already finds the list.
        static auto* v = new std::vector<InputAction*>;
        return *v;
    }
    // Stamped into actions on press, release and perform, and compared again by methods such as
    // WasPressedThisFrame.
    static inline int64_t frame = 0;
    // Set when a mask or device list changes. It stays set while no action is enabled, since
    // Update returns before reading it.
    static inline bool dirty = false;
    static inline bool updating = false;
    // Only compared by address, never followed, as the actions in it are already destroyed.
    static inline std::vector<InputAction*> gone;
    // Input::ResetCount() as of the last round; a difference means the input was reset since.
    static inline uint64_t resets = 0;

    // Evaluates the enabled actions for one frame: first, where needed, on the state the frame
    // began with, and then after each event that concerns them. Runs as the beginFrame hook.
    static void Update() {
        // Advanced even when nothing is enabled, so stamps from an earlier frame no longer match.
        ++frame;
        auto& reg = Enabled();
        if (reg.empty()) return;
        // Callbacks may enable, disable or destroy actions: work on a snapshot, and skip the ones freed
        // meanwhile (their destructor notes them while the round runs).
        static std::vector<InputAction*> items;
        // The static vector keeps its memory between frames. Actions enabled for the first time by
        // a callback are not in it and wait for the next Update. Update must not be called from a
        // callback, which would refill the list in use.
        items.assign(reg.begin(), reg.end());
        gone.clear();
        updating = true;
        // A destructor resets the flag even if a callback throws; otherwise actions destroyed
        // later would keep filling gone.
        struct Done {
            ~Done() {
                updating = false;
                gone.clear();
            }
        } done;
        // gone is searched first, because reading enabled_ of a destroyed action would be
        // undefined.
        auto live = [](InputAction* a) {
            return (gone.empty() || std::find(gone.begin(), gone.end(), a) == gone.end()) && a->enabled_;
        };
        // A private copy that the events are applied to one by one; the input module's own state
        // is not touched.
        InputState st = Input::FrameStartState();
        // First the state as the frame found it. Only some actions can have moved since the last frame:
        // those reading wheel or pointer deltas (back to rest now), those just enabled, and all of them
        // after a reset of the input or a change of binding mask or devices.
        bool all = dirty || Input::ResetCount() != resets;
        dirty = false;
        resets = Input::ResetCount();
        constexpr uint32_t kDeltas = Bit(Src::Delta) | Bit(Src::Scroll);
        for (InputAction* a : items) {
            if (!live(a)) continue;
            // Cleared even when all forces the evaluation, so it counts for one round.
            bool fresh = std::exchange(a->fresh_, false);
            if (all || fresh || (a->sources_ & kDeltas)) a->Evaluate(st, frame);
        }
        // Then event by event, each action only for events that can move one of its controls.
        const auto& events = Input::EventsThisFrame();
        // Evaluating after each event keeps short taps: a key that goes down and up within one
        // frame is seen pressed and then released, so a button action at rest raises started,
        // performed and canceled in that frame.
        for (size_t i = 0; i < events.size(); ++i) {
            // Copied, and looped over by index, so a callback that makes the event list grow does
            // not leave a dangling reference.
            const InputEvent e = events[i];
            uint32_t sources = EventSources(e);
            if (!sources) continue;
            // Applied before any action is asked, and also when none reads the event, since later
            // evaluations depend on the full state.
            st.Apply(e);
            for (InputAction* a : items)
                if (live(a) && a->Reads(e, sources)) a->Evaluate(st, frame);
        }
    }
};

namespace {
// The constant exists for the side effect of its initialiser, which registers the module; the
// comma expression then yields true.
const bool kActionModule = (Engine::RegisterModule({"inputactions", 6,
                                                    [] {
                                                        EngineHooks h;
                                                        h.beginFrame = ActionSystem::Update;
                                                        Engine::AddHooks(h);
                                                    },
                                                    nullptr}),
                            true);
}  // namespace

// ---------------------------------------------------------------------------------------------------
// InputAction

int InputAction::Callbacks::Add(Fn fn, const void* owner) {
    // Counts up and is not given out again after a removal, so an old id cannot remove a later
    // subscriber.
    int id = nextId_++;
    // Shared ownership lets Raise work on a copy of the list: a callback that removes itself is
    // not destroyed while it runs.
    entries_.push_back({id, owner, std::make_shared<Fn>(std::move(fn))});
    return id;
}
void InputAction::Callbacks::Remove(int id) {
    // An id that is no longer there removes nothing.
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}
void InputAction::Callbacks::RemoveOwner(const void* owner) {
    // Removes everything added with this owner, so an object can drop all its callbacks at once
    // before it goes away.
    std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
}
void InputAction::Callbacks::Clear() {
    entries_.clear();
}

template <>
float InputAction::CallbackContext::ReadValue<float>() const {
    // A vector gives its length, while a scalar keeps its sign: an axis at -0.5 reads as -0.5.
    return value.vector ? value.Magnitude() : value.v.x;
}
template <>
Vec2 InputAction::CallbackContext::ReadValue<Vec2>() const {
    return value.v;
}
template <>
bool InputAction::CallbackContext::ReadValue<bool>() const {
    return ReadValueAsButton();
}
bool InputAction::CallbackContext::ReadValueAsButton() const {
    // Compares this one value with the press point. InputAction::ReadValue<bool> returns the
    // tracked state instead, which has a limit of its own for letting go, so the two can differ
    // for a half-held trigger.
    return value.Magnitude() >= InputActionSettings::defaultButtonPressPoint;
}

template <>
float InputAction::ReadValue<float>() const {
    return value_.vector ? value_.Magnitude() : value_.v.x;
}
template <>
Vec2 InputAction::ReadValue<Vec2>() const {
    return value_.v;
}
template <>
bool InputAction::ReadValue<bool>() const {
    return pressed_;
}

InputAction::InputAction(std::string name, InputActionType type, const std::string& binding,
                         std::string expectedControlType)
    : name_(std::move(name)), type_(type), expectedControlType_(std::move(expectedControlType)) {
    // A bad path throws from the constructor; the action is not yet enabled, so there is nothing
    // to take back.
    if (!binding.empty()) AddBinding(binding);
}

InputAction::~InputAction() {
    *alive_ = false;
    // Update may still have this pointer in its snapshot and must not touch it again. Destruction
    // raises no canceled event; Disable has to be called first for that.
    if (ActionSystem::updating) ActionSystem::gone.push_back(this);
    std::erase(ActionSystem::Enabled(), this);
}

// Takes ownership of a compiled binding, lists it for readers of bindings() and notes which events
// can move it. A composite adds one entry for itself and one for each part entry, so a modifier
// with two paths plus a binding make 1 + 3 = 4; indices in bindings_ and compiled_ therefore
// differ.
void InputAction::AddCompiled(std::unique_ptr<CompiledBinding> b, const std::string& name) {
    InputBinding desc;
    desc.name = name;
    desc.path = b->path;
    desc.groups = b->groups;
    desc.action = name_;
    desc.isComposite = b->kind != CompositeKind::None;
    bindings_.push_back(desc);
    // Collects the sources, keys and pad buttons that Reads tests events against. An input missing
    // here would leave the action asleep when it moves.
    auto note = [this](const Control& c) {
        sources_ |= Bit(c.src);
        if (c.src == Src::Key) {
            // Both keys of a pair are noted; 0 means no second key.
            for (KeyCode k : {c.a, c.b})
                if (k && std::find(keys_.begin(), keys_.end(), k) == keys_.end()) keys_.push_back(k);
        }
        // One bit for each button index, so an index has to be below 32; Reads applies the same
        // limit to events.
        if (c.src == Src::PadButton) padButtons_ |= 1u << c.a;
        // The d-pad vector is built from four buttons, so it moves with button events and not with
        // axis events.
        if (c.src == Src::PadDpad)
            for (GamepadButton d : {GamepadButton::DpadUp, GamepadButton::DpadDown, GamepadButton::DpadLeft,
                                    GamepadButton::DpadRight})
                padButtons_ |= 1u << static_cast<int>(d);
    };
    for (const Control& c : b->controls) note(c);
    for (const PartBinding& p : b->parts) {
        for (const Control& c : p.controls) note(c);
        InputBinding part;
        part.name = p.part;
        part.path = p.controls.empty() ? "" : p.controls.front().path;
        part.groups = p.groups.empty() ? b->groups : p.groups;
        part.action = name_;
        part.isPartOfComposite = true;
        bindings_.push_back(part);
    }
    // A binding added while enabled starts from the present state, as if it had always been there.
    if (type_ == InputActionType::PassThrough && enabled_)
        b->last = ReadBinding(*b, Input::State(), FilterFor(map_ ? map_->asset() : nullptr)).value;
    // Comes last, as the reading above still needs b, which is empty after the move.
    compiled_.push_back(std::move(b));
}

// Resolves the path before anything is stored, so a bad path leaves the action as it was. Returns
// the action so that calls can be chained.
InputAction& InputAction::AddBinding(const std::string& path, const std::string& groups) {
    auto b = std::make_unique<CompiledBinding>();
    b->path = path;
    try {
        b->controls = ResolvePath(path);
    } catch (const InputActionError& e) {
        // ResolvePath knows only the path; the action's name is added here. The JSON loader takes
        // this exact prefix off again.
        throw InputActionError("action \"" + name_ + "\": " + e.what());
    }
    b->groups = SplitGroups(groups);
    AddCompiled(std::move(b), "");
    return *this;
}

namespace {

// parts lists the names a composite accepts, required those it cannot do without. With an empty
// required list one part is still needed, which BuildComposite checks.
struct CompositeType {
    const char* name;
    CompositeKind kind;
    std::vector<const char*> parts;
    std::vector<const char*> required;
};

// Names are lower case and several may share a kind: "Dpad" is another name for "2DVector".
// Returns null for an unknown type; the pointer leads into a static table and stays valid.
const CompositeType* FindComposite(const std::string& type) {
    static const CompositeType kTypes[] = {
        {"onemodifier", CompositeKind::OneModifier, {"modifier", "binding"}, {"modifier", "binding"}},
        {"buttonwithonemodifier",
         CompositeKind::OneModifier,
         {"modifier", "binding"},
         {"modifier", "binding"}},
        {"twomodifiers",
         CompositeKind::TwoModifiers,
         {"modifier1", "modifier2", "binding"},
         {"modifier1", "modifier2", "binding"}},
        {"2dvector", CompositeKind::Vector2D, {"up", "down", "left", "right"}, {}},
        {"dpad", CompositeKind::Vector2D, {"up", "down", "left", "right"}, {}},
        {"1daxis", CompositeKind::Axis1D, {"negative", "positive"}, {}}};
    std::string t = Lower(type);
    for (const auto& c : kTypes)
        if (t == c.name) return &c;
    return nullptr;
}

// The numbers are those of CompiledBinding::mode. An empty mode means normalized, and a digit is
// accepted in place of the name.
int ParseMode(const std::string& mode) {
    std::string m = Lower(mode);
    if (m.empty() || m == "digitalnormalized" || m == "0") return 0;
    if (m == "digital" || m == "1") return 1;
    if (m == "analog" || m == "2") return 2;
    throw InputActionError("unknown 2D vector mode \"" + mode + "\" (DigitalNormalized, Digital or Analog)");
}

// One path of a part before it is resolved; a part name may occur more than once.
struct PartSpec {
    std::string part;
    std::string path;
    std::vector<std::string> groups;
};

// Checks a composite against its type and resolves its parts. Errors carry neither action nor
// place, so the callers add them.
std::unique_ptr<CompiledBinding> BuildComposite(const std::string& type, const std::vector<PartSpec>& parts,
                                                std::vector<std::string> groups, const std::string& mode,
                                                const std::string& order) {
    const CompositeType* t = FindComposite(type);
    if (!t)
        throw InputActionError("unknown composite \"" + type +
                               "\" (OneModifier, TwoModifiers, 2DVector, Dpad or 1DAxis)");
    auto b = std::make_unique<CompiledBinding>();
    b->kind = t->kind;
    b->path = type;
    b->groups = std::move(groups);
    // Only 2D vectors have modes; for any other composite a mode is an error and not ignored.
    if (t->kind == CompositeKind::Vector2D)
        b->mode = ParseMode(mode);
    else if (!mode.empty())
        throw InputActionError("composite \"" + type + "\" has no mode");
    // An empty order leaves the default, where modifiers have to go down first.
    if (!order.empty()) {
        if (t->kind != CompositeKind::OneModifier && t->kind != CompositeKind::TwoModifiers)
            throw InputActionError("composite \"" + type + "\" has no modifiersOrder");
        std::string o = Lower(order);
        if (o == "ordered" || o == "default")
            b->ordered = true;
        else if (o == "unordered")
            b->ordered = false;
        else
            throw InputActionError("unknown modifiersOrder \"" + order + "\" (Ordered or Unordered)");
    }
    for (const PartSpec& p : parts) {
        std::string part = Lower(p.part);
        if (std::none_of(t->parts.begin(), t->parts.end(), [&](const char* n) { return part == n; })) {
            std::string allowed;
            for (const char* n : t->parts) allowed += (allowed.empty() ? "" : ", ") + std::string(n);
            throw InputActionError("composite \"" + type + "\" has no part \"" + p.part + "\" (" + allowed +
                                   ")");
        }
        PartBinding pb;
        // Stored in lower case, because ReadPart compares it with lower-case literals exactly.
        pb.part = part;
        pb.controls = ResolvePath(p.path);
        pb.groups = p.groups;
        b->parts.push_back(std::move(pb));
    }
    // Needed for the vector and axis types, whose required lists are empty; a 2D vector with just
    // "up" is accepted.
    if (b->parts.empty()) throw InputActionError("composite \"" + type + "\" has no parts");
    // For a OneModifier with only a "binding", the search for "modifier" finds none and the error
    // names it.
    for (const char* req : t->required)
        if (std::none_of(b->parts.begin(), b->parts.end(),
                         [&](const PartBinding& p) { return p.part == req; }))
            throw InputActionError("composite \"" + type + "\" lacks its \"" + req + "\" part");
    return b;
}

}  // namespace

InputAction& InputAction::AddCompositeBinding(const std::string& composite,
                                              const std::vector<std::pair<std::string, std::string>>& parts,
                                              const std::string& groups, const std::string& mode) {
    // Each pair gives one path, and a part name may be repeated to add an alternative. The parts
    // take the composite's groups, and modifiers are always ordered, as no order can be passed
    // here.
    std::vector<PartSpec> specs;
    for (auto& [part, path] : parts) specs.push_back({part, path, {}});
    try {
        // The composite's type also serves as the name of the binding.
        AddCompiled(BuildComposite(composite, specs, SplitGroups(groups), mode, ""), composite);
    } catch (const InputActionError& e) {
        throw InputActionError("action \"" + name_ + "\": " + e.what());
    }
    return *this;
}

// Spares evaluations by telling whether an event can change one of this action's controls. It may
// say yes too often, but a wrong no would lose the change, so new sources have to be covered here
// and in AddCompiled.
bool InputAction::Reads(const InputEvent& e, uint32_t sources) const {
    if (!(sources_ & sources)) return false;
    switch (e.type) {
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            // A key event wakes an action bound to any key, and otherwise only one that lists this
            // very key.
            return (sources_ & Bit(Src::AnyKey)) ||
                   std::find(keys_.begin(), keys_.end(), e.key) != keys_.end();
        case InputEvent::Type::ControllerButtonDown:
        case InputEvent::Type::ControllerButtonUp:
            // The range test has to come first: shifting by a negative count or by 32 and more is
            // undefined.
            return e.button >= 0 && e.button < 32 && (padButtons_ & (1u << e.button));
        case InputEvent::Type::ControllerAxis:
            // The axis number is not looked at, so movement on any axis wakes every action with a
            // stick or trigger.
            return sources_ & (Bit(Src::PadStick) | Bit(Src::PadTrigger));
        default:
            return true;
    }
}

bool InputAction::WasPressedThisFrame() const {
    // Holds until the next Update advances the frame count. After a quick tap both this and
    // WasReleasedThisFrame are true.
    return pressedFrame_ == ActionSystem::frame;
}
bool InputAction::WasReleasedThisFrame() const {
    // Also true when Disable let go of a pressed action in this frame.
    return releasedFrame_ == ActionSystem::frame;
}
bool InputAction::WasPerformedThisFrame() const {
    // Set before the callbacks run, so it is already true inside them.
    return performedFrame_ == ActionSystem::frame;
}

// Starts an action from rest when it is enabled and raises nothing. It reads the present state
// only to prime the pass-through comparison and to find out whether a button is already held.
void InputAction::Baseline(const InputState& state) {
    value_ = {};
    control_.clear();
    pressed_ = false;
    waitForRelease_ = false;
    Filter f = FilterFor(map_ ? map_->asset() : nullptr);
    float best = 0;
    for (auto& b : compiled_) {
        Reading r = ReadBinding(*b, state, f);
        // The strongest of all bindings; anything above 0 counts as held, even below the press
        // point.
        best = std::max(best, r.mag);
        // Without the initial check a pass-through action reacts only to changes after it was enabled.
        b->last = type_ == InputActionType::PassThrough && !initialStateCheck_ ? r.value : InputValue{};
    }
    // A button held down when the action is enabled does not press it; it has to be let go first.
    if (type_ == InputActionType::Button && !initialStateCheck_ && best > 0) waitForRelease_ = true;
}

void InputAction::Enable() {
    // A second call must not add the action to the list again, which would have it evaluated
    // twice.
    if (enabled_) return;
    enabled_ = true;
    phase_ = InputActionPhase::Waiting;
    // No callback runs here; fresh_ makes the next Update evaluate the action, and a control
    // already held then starts it if the initial check is on.
    Baseline(Input::State());
    fresh_ = true;
    ActionSystem::Enabled().push_back(this);
}

// Cancels an action in progress and takes it out of evaluation. enabled_ goes false and the value
// to zero before the callbacks run, so they see the action as off and at rest.
void InputAction::Disable() {
    if (!enabled_) return;
    enabled_ = false;
    std::erase(ActionSystem::Enabled(), this);
    // Asked before the phase changes below, since the answer would be lost afterwards.
    bool wasInProgress = inProgress();
    value_ = {};
    control_.clear();
    if (pressed_) {
        pressed_ = false;
        releasedFrame_ = ActionSystem::frame;
    }
    if (wasInProgress) {
        phase_ = InputActionPhase::Canceled;
        // False means that a callback destroyed this action, so no member may be touched any more.
        if (!Raise(canceled, InputActionPhase::Canceled)) return;
    }
    // A canceled callback may have enabled the action again; then the phase set by Enable stays.
    if (!enabled_) phase_ = InputActionPhase::Disabled;
}

// Calls the subscribers of one event with the same snapshot of value and control, and returns
// false when the action was destroyed meanwhile. Subscribers added by a callback are not called in
// this round.
bool InputAction::Raise(Callbacks& list, InputActionPhase phase) {
    // A copy of the pointer keeps the flag readable after the action and its members are gone.
    std::shared_ptr<bool> alive = alive_;
    auto entries = list.entries_;
    CallbackContext ctx;
    ctx.action = this;
    ctx.phase = phase;
    ctx.value = value_;
    ctx.control = control_;
    for (const auto& e : entries) {
        // Tested before list is used again, as list is a member of the action.
        if (!*alive) return false;
        // Skip subscribers removed by an earlier callback of this round.
        bool still = std::any_of(list.entries_.begin(), list.entries_.end(),
                                 [&](const auto& x) { return x.id == e.id; });
        if (still) (*e.fn)(ctx);
    }
    return *alive;
}

// Reads all bindings, takes the strongest and moves the phase of the action on by the rules of its
// type. Callbacks can destroy or disable the action, so when a raise returns false the method
// returns without touching a member.
void InputAction::Evaluate(const InputState& st, int64_t frame) {
    Filter f = FilterFor(map_ ? map_->asset() : nullptr);
    float press = InputActionSettings::defaultButtonPressPoint;
    // Letting go has its own limit, so a value wavering around the press point need not toggle the
    // state: with a press point of 0.5 and a factor of 0.75 it is 0.375, and a trigger that sinks
    // to 0.4 stays pressed.
    float release = press * InputActionSettings::buttonReleaseThreshold;

    Reading best;
    struct Change {
        InputValue value;
        const std::string* path;
    };
    std::vector<Change> changes;
    for (auto& b : compiled_) {
        Reading r = ReadBinding(*b, st, f);
        // On equal strength the binding added first wins. Plain bindings ruled out by mask or
        // devices have no path and are passed over.
        if (r.path && (!best.path || r.mag > best.mag)) best = r;
        // Pass-through looks at every binding for itself, not just at the strongest, and compares
        // it with its own last reading.
        if (type_ == InputActionType::PassThrough && !(r.value == b->last)) {
            // Stored even when the change is dropped as a duplicate below; it would otherwise show
            // up again at the next evaluation.
            b->last = r.value;
            // One event moves one control; two bindings changing alike are one control seen twice
            // (the mouse and the first touch are one pointer).
            bool seen = std::any_of(changes.begin(), changes.end(),
                                    [&](const Change& c) { return c.value == r.value; });
            if (!seen) changes.push_back({r.value, r.path});
        }
    }
    float a = best.mag;
    static const std::string kNone;
    // Refers to a string inside a binding, so it is used before callbacks run, which might destroy
    // the action.
    const std::string& bestPath = best.path ? *best.path : kNone;

    // Press and release tracking, shared by every type.
    auto track = [&] {
        // Between the two limits neither branch applies and the state stays.
        if (!pressed_ && a >= press) {
            pressed_ = true;
            pressedFrame_ = frame;
        } else if (pressed_ && a < release) {
            pressed_ = false;
            releasedFrame_ = frame;
        }
    };
    auto raise = [&](Callbacks& list, InputActionPhase p) {
        // The phase is set first so that callbacks find it on the action. enabled_ is read only if
        // Raise says the action still exists.
        phase_ = p;
        if (p == InputActionPhase::Performed) performedFrame_ = frame;
        return Raise(list, p) && enabled_;
    };

    switch (type_) {
        case InputActionType::Button: {
            if (waitForRelease_) {
                // Held since before it was enabled, or still sinking after a cancel: the value
                // stays as it was and nothing is raised until full rest.
                if (a > 0) return;
                waitForRelease_ = false;
            }
            value_ = best.value;
            control_ = a > 0 ? bestPath : std::string();
            track();
            // Any strength above 0 starts the action, even below the press point.
            if (phase_ == InputActionPhase::Waiting && a > 0) {
                if (!raise(started, InputActionPhase::Started)) return;
            }
            // Not an else branch: a key goes from 0 to 1 in one step and raises started and
            // performed in the same call.
            if (phase_ == InputActionPhase::Started) {
                if (pressed_) {
                    if (!raise(performed, InputActionPhase::Performed)) return;
                } else if (a == 0) {
                    // Went back to rest without reaching the press point.
                    if (!raise(canceled, InputActionPhase::Canceled)) return;
                    phase_ = InputActionPhase::Waiting;
                }
            } else if (phase_ == InputActionPhase::Performed && !pressed_) {
                // With limits of 0.5 and 0.375, a trigger at 0.3 starts, at 0.6 performs, and at
                // 0.2 cancels and then waits; a pull back to 0.6 does nothing until it has been at
                // 0.
                if (!raise(canceled, InputActionPhase::Canceled)) return;
                phase_ = InputActionPhase::Waiting;
                // Still partly held (an analog trigger): wait for rest before starting again.
                if (a > 0) waitForRelease_ = true;
            }
            break;
        }
        case InputActionType::Value: {
            // Two rests count as equal even if one is a vector and the other a scalar, since the
            // strongest binding at rest may differ in kind.
            bool changed = !(best.value == value_) && !(a == 0 && value_.Magnitude() == 0);
            // At rest the value is exactly zero but keeps the kind of the reading.
            value_ = a > 0 ? best.value : InputValue{{}, best.value.vector};
            control_ = a > 0 ? bestPath : std::string();
            track();
            if (!changed) break;
            if (a > 0) {
                // A stick going 0, 0.4, 0.7, 0 raises started and performed, then performed, then
                // canceled.
                if (phase_ == InputActionPhase::Waiting && !raise(started, InputActionPhase::Started)) return;
                if (!raise(performed, InputActionPhase::Performed)) return;
            } else if (inProgress()) {
                if (!raise(canceled, InputActionPhase::Canceled)) return;
                phase_ = InputActionPhase::Waiting;
            }
            break;
        }
        case InputActionType::PassThrough: {
            track();
            // Each change is performed, also one back to zero; there is no started, and Evaluate
            // raises no canceled for this type. With several changes, value_ and control_ are set
            // anew for each round of callbacks.
            for (const Change& c : changes) {
                value_ = c.value;
                control_ = c.path ? *c.path : std::string();
                if (!raise(performed, InputActionPhase::Performed)) return;
            }
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Maps and assets

InputActionMap::InputActionMap(std::string name) : name_(std::move(name)) {}
InputActionMap::~InputActionMap() = default;

// Linear search without regard to case; the map keeps ownership of the result.
InputAction* InputActionMap::FindAction(const std::string& name) const {
    for (const auto& a : actions_)
        if (SameText(a->name(), name)) return a.get();
    return nullptr;
}

// Refuses an empty or taken name before anything is created. The reference stays valid as more
// actions are added, because the vector holds pointers.
InputAction& InputActionMap::AddAction(const std::string& name, InputActionType type,
                                       std::string expectedControlType) {
    if (name.empty()) throw InputActionError("map \"" + name_ + "\": an action without a name");
    if (FindAction(name))
        throw InputActionError("map \"" + name_ + "\": action \"" + name + "\" appears twice");
    actions_.push_back(std::make_unique<InputAction>(name, type, "", std::move(expectedControlType)));
    // Evaluate and Baseline go through this pointer to the asset for mask and devices.
    actions_.back()->map_ = this;
    // Value actions always pick up a control that is already actuated.
    if (type == InputActionType::Value) actions_.back()->initialStateCheck_ = true;
    return *actions_.back();
}

// Enabling runs no callbacks, so the list cannot change during the loop.
void InputActionMap::Enable() {
    for (auto& a : actions_) a->Enable();
}
void InputActionMap::Disable() {
    // Callbacks of the cancels may free the map's owner; stop if this map went with it.
    std::vector<std::pair<InputAction*, std::shared_ptr<bool>>> list;
    // All pointers and flags are gathered before the first Disable, so the loop below uses only
    // local data even if a callback frees actions or the map.
    for (auto& a : actions_) list.emplace_back(a.get(), a->alive_);
    for (auto& [a, alive] : list)
        if (*alive) a->Disable();
}
bool InputActionMap::enabled() const {
    return std::any_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->enabled(); });
}

InputActionAsset::~InputActionAsset() = default;

InputActionMap* InputActionAsset::FindActionMap(const std::string& mapName) const {
    for (const auto& m : maps_)
        if (SameText(m->name(), mapName)) return m.get();
    return nullptr;
}

// With a slash, only the named map is searched, and further slashes belong to the action's name.
// Without one, the first map that has the action wins, in the order the maps were added.
InputAction* InputActionAsset::FindAction(const std::string& actionName) const {
    size_t slash = actionName.find('/');
    if (slash != std::string::npos) {
        InputActionMap* m = FindActionMap(actionName.substr(0, slash));
        return m ? m->FindAction(actionName.substr(slash + 1)) : nullptr;
    }
    for (const auto& m : maps_)
        if (InputAction* a = m->FindAction(actionName)) return a;
    return nullptr;
}

// The list is built on each call and holds plain pointers, valid while the maps keep their
// actions.
std::vector<InputAction*> InputActionAsset::actions() const {
    std::vector<InputAction*> out;
    for (const auto& m : maps_)
        for (const auto& a : m->actions()) out.push_back(a.get());
    return out;
}

// Follows the action's back pointers instead of searching. An action built on its own has no map
// and gives false, as null does.
bool InputActionAsset::Contains(const InputAction* action) const {
    return action && action->actionMap() && action->actionMap()->asset() == this;
}

std::pair<InputAction*, int> InputActionAsset::FindBinding(const std::string& path) const {
    for (InputAction* a : actions()) {
        // Composites and their parts are listed here too, so the index counts part entries and a
        // search for "2DVector" finds a composite of that type.
        const auto& b = a->bindings();
        for (size_t i = 0; i < b.size(); ++i)
            if (SameText(b[i].path, path)) return {a, static_cast<int>(i)};
    }
    return {nullptr, -1};
}

std::vector<InputBinding> InputActionAsset::bindings() const {
    std::vector<InputBinding> out;
    for (InputAction* a : actions()) out.insert(out.end(), a->bindings().begin(), a->bindings().end());
    return out;
}

InputActionMap& InputActionAsset::AddActionMap(const std::string& mapName) {
    if (mapName.empty()) throw InputActionError("an action map without a name");
    if (FindActionMap(mapName)) throw InputActionError("map \"" + mapName + "\" appears twice");
    maps_.push_back(std::make_unique<InputActionMap>(mapName));
    // Without this link FilterFor would find no asset, and mask and devices would not reach the
    // map's actions.
    maps_.back()->asset_ = this;
    return *maps_.back();
}

int InputActionAsset::FindControlSchemeIndex(const std::string& schemeName) const {
    for (size_t i = 0; i < schemes_.size(); ++i)
        if (SameText(schemes_[i].name, schemeName)) return static_cast<int>(i);
    return -1;
}

void InputActionAsset::AddControlScheme(InputControlScheme scheme) {
    // Groups are matched with bindingGroup, so a scheme called "Gamepad" that sets none answers to
    // the group "Gamepad". Duplicates are not looked for here; the loader does that beforehand.
    if (scheme.bindingGroup.empty()) scheme.bindingGroup = scheme.name;
    schemes_.push_back(std::move(scheme));
}

void InputActionAsset::SetBindingMask(const std::string& group) {
    bindingMask_ = group;
    // The next Update reads every enabled action again: a held button action whose only binding
    // the mask now rules out goes to rest and is canceled there.
    ActionSystem::dirty = true;
}

void InputActionAsset::SetDevices(std::optional<std::vector<std::string>> devices) {
    devices_ = std::move(devices);
    // Without the flag, an action whose devices changed would keep its old state until an event
    // concerned it.
    ActionSystem::dirty = true;
}

void InputActionAsset::Enable() {
    for (auto& m : maps_) m->Enable();
}
void InputActionAsset::Disable() {
    for (auto& m : maps_) m->Disable();
}
bool InputActionAsset::enabled() const {
    return std::any_of(maps_.begin(), maps_.end(), [](const auto& m) { return m->enabled(); });
}

// ---------------------------------------------------------------------------------------------------
// Loading

namespace {

using json = nlohmann::ordered_json;

// Stops at the first key outside the allowed list and names the accepted ones in the message.
// Works on objects only, since other values have no keys to iterate.
void CheckKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; })) {
            std::string list;
            for (const char* k : allowed) list += (list.empty() ? "" : ", ") + std::string(k);
            throw InputActionError(where + "unknown key \"" + it.key() + "\" (expected " + list + ")");
        }
    }
}

// An absent optional key reads as ""; a value of another type is an error in either case.
std::string String(const json& j, const char* key, const std::string& where, bool required) {
    if (!j.contains(key)) {
        if (required) throw InputActionError(where + "\"" + key + "\" is missing");
        return "";
    }
    // operator[] on a const json must not be used with a missing key, so contains comes first.
    if (!j[key].is_string()) throw InputActionError(where + "\"" + key + "\" must be a string");
    return j[key].get<std::string>();
}

std::vector<std::string> Groups(const json& j, const std::string& where) {
    if (!j.contains("groups")) return {};
    const json& g = j["groups"];
    // Strings are split at ';' and array entries are not. A missing key gives no groups, which
    // leaves the binding open to every mask.
    if (g.is_string()) return SplitGroups(g.get<std::string>());
    if (g.is_array()) {
        std::vector<std::string> out;
        for (const json& e : g) {
            if (!e.is_string()) throw InputActionError(where + "\"groups\" must hold strings");
            out.push_back(e.get<std::string>());
        }
        return out;
    }
    throw InputActionError(where + "\"groups\" must be a string (\"A;B\") or an array of strings");
}

InputActionType ParseType(const std::string& t, const std::string& where) {
    // Lowered before the comparison, so "PassThrough" and "passthrough" are equal; the message
    // quotes the text as written.
    std::string l = Lower(t);
    if (l == "button") return InputActionType::Button;
    if (l == "value") return InputActionType::Value;
    if (l == "passthrough") return InputActionType::PassThrough;
    throw InputActionError(where + "unknown type \"" + t + "\" (Button, Value or PassThrough)");
}

}  // namespace

struct InputActionLoader {
    // Points at the asset's list, which has to be complete before the first binding is read.
    const std::vector<InputControlScheme>* schemes;

    void CheckGroups(const std::vector<std::string>& groups, const std::string& where) const {
        // A description without schemes may use any group name.
        if (schemes->empty()) return;
        for (const auto& g : groups) {
            bool known = std::any_of(schemes->begin(), schemes->end(), [&](const InputControlScheme& s) {
                return SameText(s.bindingGroup, g);
            });
            if (!known) throw InputActionError(where + "no control scheme has the group \"" + g + "\"");
        }
    }

    // Adds one entry of "bindings" to the action: a plain path, a composite or an object with a
    // path. Paths and groups are checked before AddCompiled, so an entry that fails there adds
    // nothing.
    void Binding(InputAction& action, const json& b, const std::string& where) const {
        if (b.is_string()) {
            action.AddBinding(b.get<std::string>());
            return;
        }
        if (!b.is_object()) throw InputActionError(where + "a binding is a path or an object");
        if (b.contains("composite")) {
            // Composites allow other keys than plain bindings, so the two are checked separately.
            CheckKeys(b, {"composite", "name", "groups", "parts", "mode", "modifiersOrder"}, where);
            std::string type = String(b, "composite", where, true);
            std::vector<std::string> groups = Groups(b, where);
            CheckGroups(groups, where);
            if (!b.contains("parts") || !b["parts"].is_object())
                throw InputActionError(where + "a composite needs \"parts\": {\"part\": path or [paths]}");
            std::vector<PartSpec> parts;
            for (auto it = b["parts"].begin(); it != b["parts"].end(); ++it) {
                std::string pwhere = where + "part \"" + it.key() + "\": ";
                // Called for each path of a part, so an array yields several entries with one part
                // name, any of which can drive the part. Without groups of its own an entry
                // follows the composite.
                auto add = [&](const json& p) {
                    if (p.is_string()) {
                        parts.push_back({it.key(), p.get<std::string>(), {}});
                    } else if (p.is_object()) {
                        CheckKeys(p, {"path", "groups"}, pwhere);
                        std::vector<std::string> pg = Groups(p, pwhere);
                        CheckGroups(pg, pwhere);
                        parts.push_back({it.key(), String(p, "path", pwhere, true), pg});
                    } else {
                        throw InputActionError(pwhere + "a part is a path, an object or an array of them");
                    }
                };
                if (it.value().is_array()) {
                    if (it.value().empty()) throw InputActionError(pwhere + "no paths");
                    for (const json& p : it.value()) add(p);
                } else {
                    add(it.value());
                }
            }
            // Checks part names, mode and order; its messages carry no place, which the caller of
            // Binding adds.
            auto compiled = BuildComposite(type, parts, groups, String(b, "mode", where, false),
                                           String(b, "modifiersOrder", where, false));
            action.AddCompiled(std::move(compiled), String(b, "name", where, false));
            return;
        }
        CheckKeys(b, {"path", "groups", "name"}, where);
        std::vector<std::string> groups = Groups(b, where);
        CheckGroups(groups, where);
        auto compiled = std::make_unique<CompiledBinding>();
        compiled->path = String(b, "path", where, true);
        compiled->controls = ResolvePath(compiled->path);
        compiled->groups = groups;
        action.AddCompiled(std::move(compiled), String(b, "name", where, false));
    }
};

// Builds the whole asset or throws: on an error the half-built asset is freed with its unique_ptr.
// Schemes are read before maps, because bindings may only name groups that a declared scheme has.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(const std::string& text,
                                                             const std::string& source) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        throw InputActionError(source + ": not valid JSON: " + e.what());
    }
    std::string where = source + ": ";
    if (!doc.is_object()) throw InputActionError(where + "the description must be a JSON object");
    auto asset = std::make_unique<InputActionAsset>();
    try {
        CheckKeys(doc, {"name", "maps", "controlSchemes"}, where);
        asset->name = String(doc, "name", where, false);
        if (doc.contains("controlSchemes")) {
            if (!doc["controlSchemes"].is_array())
                throw InputActionError(where + "\"controlSchemes\" must be an array");
            for (const json& s : doc["controlSchemes"]) {
                if (!s.is_object()) throw InputActionError(where + "a control scheme must be an object");
                std::string sname = String(s, "name", where + "control scheme: ", true);
                std::string swhere = where + "control scheme \"" + sname + "\": ";
                CheckKeys(s, {"name", "bindingGroup", "devices"}, swhere);
                if (asset->FindControlSchemeIndex(sname) >= 0)
                    throw InputActionError(swhere + "appears twice");
                InputControlScheme scheme;
                scheme.name = sname;
                scheme.bindingGroup = String(s, "bindingGroup", swhere, false);
                if (s.contains("devices")) {
                    if (!s["devices"].is_array())
                        throw InputActionError(swhere + "\"devices\" must be an array");
                    for (const json& d : s["devices"]) {
                        InputControlScheme::Device dev;
                        if (d.is_string()) {
                            dev.path = d.get<std::string>();
                        } else if (d.is_object()) {
                            CheckKeys(d, {"devicePath", "isOptional"}, swhere);
                            dev.path = String(d, "devicePath", swhere, true);
                            if (d.contains("isOptional")) {
                                if (!d["isOptional"].is_boolean())
                                    throw InputActionError(swhere + "\"isOptional\" must be true or false");
                                dev.optional = d["isOptional"].get<bool>();
                            }
                        } else {
                            throw InputActionError(
                                swhere + "a device is \"<Layout>\" or {\"devicePath\", \"isOptional\"}");
                        }
                        // The size test comes first, as front and back need a non-empty string,
                        // and it rules out "<>". "<Pen>" passes, being a layout that is known but
                        // absent.
                        if (dev.path.size() < 3 || dev.path.front() != '<' || dev.path.back() != '>' ||
                            !KnownLayout(Lower(dev.path.substr(1, dev.path.size() - 2))))
                            throw InputActionError(swhere + "unknown device \"" + dev.path + "\"");
                        scheme.devices.push_back(dev);
                    }
                }
                asset->AddControlScheme(std::move(scheme));
            }
        }
        if (!doc.contains("maps") || !doc["maps"].is_array())
            throw InputActionError(where + "\"maps\" must be an array of action maps");
        InputActionLoader loader{&asset->schemes_};
        for (const json& m : doc["maps"]) {
            if (!m.is_object()) throw InputActionError(where + "an action map must be an object");
            std::string mname = String(m, "name", where + "action map: ", true);
            std::string mwhere = where + "map \"" + mname + "\": ";
            CheckKeys(m, {"name", "actions"}, mwhere);
            // Tested here for a message with the place in it; AddActionMap would throw one
            // without.
            if (asset->FindActionMap(mname)) throw InputActionError(mwhere + "appears twice");
            InputActionMap& map = asset->AddActionMap(mname);
            if (!m.contains("actions") || !m["actions"].is_array())
                throw InputActionError(mwhere + "\"actions\" must be an array");
            for (const json& a : m["actions"]) {
                if (!a.is_object()) throw InputActionError(mwhere + "an action must be an object");
                std::string aname = String(a, "name", mwhere + "action: ", true);
                std::string awhere = mwhere + "action \"" + aname + "\": ";
                CheckKeys(a, {"name", "type", "expectedControlType", "initialStateCheck", "bindings"},
                          awhere);
                if (map.FindAction(aname)) throw InputActionError(awhere + "appears twice");
                InputActionType type = ParseType(String(a, "type", awhere, true), awhere);
                InputAction& action =
                    map.AddAction(aname, type, String(a, "expectedControlType", awhere, false));
                if (a.contains("initialStateCheck")) {
                    // Checked for every type but applied only to Button and PassThrough; AddAction
                    // has already switched it on for Value.
                    if (!a["initialStateCheck"].is_boolean())
                        throw InputActionError(awhere + "\"initialStateCheck\" must be true or false");
                    if (type != InputActionType::Value)
                        action.SetInitialStateCheck(a["initialStateCheck"].get<bool>());
                }
                if (!a.contains("bindings")) continue;
                if (!a["bindings"].is_array())
                    throw InputActionError(awhere + "\"bindings\" must be an array");
                int index = 0;
                for (const json& b : a["bindings"]) {
                    // index is raised before it is printed, so messages count from 1.
                    std::string bwhere = awhere + "binding " + std::to_string(++index) + ": ";
                    try {
                        loader.Binding(action, b, bwhere);
                    } catch (const InputActionError& e) {
                        // Errors with the source at the front are complete and go on unchanged.
                        // The rest get the place put before them, and AddBinding's own action
                        // prefix is cut first so that the name does not appear twice.
                        std::string msg = e.what();
                        // Errors from the path resolver carry no place yet; errors from the loader do.
                        if (msg.rfind(where, 0) == 0) throw;
                        std::string prefix = "action \"" + aname + "\": ";
                        if (msg.rfind(prefix, 0) == 0) msg = msg.substr(prefix.size());
                        throw InputActionError(bwhere + msg);
                    }
                }
            }
        }
    } catch (const json::exception& e) {
        // Type errors and the like from the JSON library also leave as InputActionError, the one
        // type TryLoadFile catches.
        throw InputActionError(where + e.what());
    }
    return asset;
}

std::unique_ptr<InputActionAsset> InputActionAsset::LoadFile(const std::string& path) {
    auto text = ReadFile(path);
    // A file that cannot be read is reported here; an empty text would go on and fail as invalid
    // JSON.
    if (!text) throw InputActionError(path + ": cannot read the file");
    return FromJson(*text, path);
}

std::unique_ptr<InputActionAsset> InputActionAsset::TryLoadFile(const std::string& path, std::string& error) {
    try {
        return LoadFile(path);
    } catch (const InputActionError& e) {
        // error is written only on failure; exceptions of other types pass through to the caller.
        error = e.what();
        Log::Error(error);
        return nullptr;
    }
}

}  // namespace engine
