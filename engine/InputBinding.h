#pragma once
// Bindings of input actions as described, and the control schemes that group them.
//
// Control paths ("<Device>/control"):
//   <Keyboard>/a .. z, 0 .. 9, space, enter, escape, tab, backspace, delete, insert, home, end, pageUp,
//     pageDown, upArrow, downArrow, leftArrow, rightArrow, leftShift, rightShift, shift, leftCtrl,
//     rightCtrl, ctrl, leftAlt, rightAlt, alt, leftMeta, rightMeta, meta, capsLock, f1 .. f12, minus,
//     equals, leftBracket, rightBracket, semicolon, quote, comma, period, slash, backslash, backquote,
//     numpad0 .. numpad9, numpadEnter, numpadPlus, numpadMinus, numpadMultiply, numpadDivide,
//     numpadPeriod, printScreen, scrollLock, pause, anyKey
//   <Mouse>/leftButton, rightButton, middleButton, press, position, delta, scroll (each 2D with /x and /y;
//     scroll also /up, /down, /left, /right). Pixels, origin top-left; scroll in wheel steps.
//   <Pointer>/position, delta, press and <Touchscreen>/position, delta, press, tap, primaryTouch/...,
//     touch*/... : touches arrive as the primary pointer, so these read the same pointer as the mouse.
//   <Gamepad>/buttonSouth, buttonEast, buttonWest, buttonNorth (also a, b, x, y, cross, circle, square,
//     triangle), leftShoulder, rightShoulder, leftTrigger, rightTrigger, start, select, leftStickPress,
//     rightStickPress, guide, misc1, touchpadButton, paddle1 .. paddle4, dpad, leftStick, rightStick
//     (2D, y up, with /x, /y, /up, /down, /left, /right). Brand layouts: <XInputController>,
//     <XboxOneGamepad> (Xbox pads), <DualShockGamepad>, <DualShock4GamepadHID>, <DualSenseGamepadHID>
//     (PlayStation pads), <SwitchProControllerHID> (Nintendo pads).
//   Usages "<Device>/{Submit}", "*/{Cancel}", {Back}, {PrimaryAction}, {SecondaryAction}, {Point},
//     {Primary2DAxis}, {Secondary2DAxis}, {Hatswitch}; "*" matches any device.
//   <Joystick>, <XRController>, <Pen>, <VirtualMouse>, <TrackedDevice>, <XRHMD>, <Accelerometer>: devices
//     this platform does not have; their bindings load and never actuate.
//
// Composites: "OneModifier" (parts modifier, binding), "TwoModifiers" (modifier1, modifier2, binding),
// "2DVector" and "Dpad" (up, down, left, right; mode DigitalNormalized, Digital or Analog), "1DAxis"
// (negative, positive). Modifiers must go down before (or with) a button binding, unless modifiersOrder
// is "Unordered".
#include <string>
#include <vector>

namespace engine {

// One binding as described (composites: the composite entry, then one entry per part).
struct InputBinding {
    std::string name;                 // composite name, or the part ("up", "modifier", ...)
    std::string path;                 // control path; for the composite entry, the composite type
    std::vector<std::string> groups;  // control schemes it belongs to; empty: every scheme
    std::string action;               // owning action's name
    bool isComposite = false;
    bool isPartOfComposite = false;
};

struct InputControlScheme {
    struct Device {
        std::string path;  // "<Keyboard>"
        bool optional = false;
    };
    std::string name;
    std::string bindingGroup;  // the group its bindings name; the scheme's name unless given
    std::vector<Device> devices;
};

}  // namespace engine
