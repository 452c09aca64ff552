#pragma once
// Controls of input actions: a resolved control path and the reading it takes from an InputState.
#include <cstdint>
#include <string>
#include <vector>

#include "Input.h"
#include "InputAction.h"

namespace engine {

// Internal types have a namespace of their own, clear of other engine files.
namespace input_detail {

// Text helpers: paths, names and groups compare without case.
std::string Lower(std::string s);
bool SameText(const std::string& a, const std::string& b);
std::vector<std::string> SplitGroups(const std::string& groups);  // "A;B" -> {"A", "B"}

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
enum class Comp { Whole, X, Y, Up, Down, Left, Right };
// Device families for device restrictions: touches and the mouse are one pointer stream.
enum class Family { None, Keyboard, Pointer, Gamepad };

struct Control {
    Src src = Src::Never;
    int a = 0, b = 0;  // keys (b: the other key of a left/right pair), button or axis index, stick 0/1
    Comp comp = Comp::Whole;
    Family family = Family::None;
    int padKind = -1;  // a GamepadKind, or -1 for any pad
    std::string path;
};

constexpr uint32_t Bit(Src s) {
    return 1u << static_cast<int>(s);
}
constexpr uint32_t kPadBits =
    Bit(Src::PadButton) | Bit(Src::PadStick) | Bit(Src::PadTrigger) | Bit(Src::PadDpad);
// The kinds of control one event can move.
uint32_t EventSources(const InputEvent& e);

struct Reading {
    InputValue value;
    float mag = 0;
    uint64_t order = 0;  // press sequence of the earliest pressed control; 0 when none or not a button
    bool button = false;
    const std::string* path = nullptr;
};

inline InputValue Number(float x) {
    return {{x, 0}, false};
}
inline InputValue Vector(Vec2 v) {
    return {v, true};
}

// The control's reading in this state, deadzones applied.
Reading ReadControl(const Control& c, const InputState& st);
// "gamepad", "keyboard", ... (lower case) -> the device family; None for layouts without one.
Family LayoutFamily(const std::string& layoutLower);
// A layout a path or a control scheme may name, including devices this platform does not have.
bool KnownLayout(const std::string& layoutLower);
// Resolves a control path into the controls it reads; throws InputActionError with the reason.
std::vector<Control> ResolvePath(const std::string& path);

}  // namespace input_detail

}  // namespace engine
