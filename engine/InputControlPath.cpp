// Control paths: "<Device>/control" and usages resolved into controls, and the keyboard's key names.
#include <SDL.h>

#include <map>

#include "internal/InputControl.h"

namespace engine::input_detail {

namespace {

// A key name in lower case with the key codes it stands for. The second code is 0 unless the name
// covers a left and right pair, as "shift" does; ReadControl then treats either key as pressing
// the control.
struct KeyName {
    const char* name;
    KeyCode a, b;
};

// The table is built on the first call and then shared. Several names may map to one key, such as
// "enter" and "return", but a name should appear once, since ResolveKeyboard stops at the first
// match.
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
        static const KeyCode kF[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                     SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
        static const char* kFNames[] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                        "f7", "f8", "f9", "f10", "f11", "f12"};
        // kF and kFNames are matched by index, so both must keep the same order and length as this
        // loop's bound.
        for (int i = 0; i < 12; ++i) n.push_back({kFNames[i], kF[i], 0});
        static const char* kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                         "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
        // SDL's key codes for letters and digits are their ASCII characters, with letters in lower
        // case, so they can be computed: index 2 gives 'c'.
        for (int i = 0; i < 26; ++i) n.push_back({kLetters[i], static_cast<KeyCode>('a' + i), 0});
        static const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        static const char* kDigitNames[] = {"digit0", "digit1", "digit2", "digit3", "digit4",
                                            "digit5", "digit6", "digit7", "digit8", "digit9"};
        // Each digit gets two names for the same key, so "<Keyboard>/5" and "<Keyboard>/digit5"
        // both read '5'. The numpad digits are separate keys with names of their own above.
        for (int i = 0; i < 10; ++i) {
            n.push_back({kDigits[i], static_cast<KeyCode>('0' + i), 0});
            n.push_back({kDigitNames[i], static_cast<KeyCode>('0' + i), 0});
        }
        return n;
    }();
    return names;
}

// Expects the name in lower case. The family is set before the name is matched, so on false the
// control is partly filled and the caller must discard it. The same holds for the pointer and
// gamepad resolvers.
bool ResolveKeyboard(const std::string& name, Control& c) {
    c.family = Family::Keyboard;
    // This name has no key code of its own: it reads whether any key is held, through a separate
    // source.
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
    std::string b = base;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    if (name.rfind(b, 0) != 0) return false;
    // What follows the base must equal a whole suffix. "scroll/up" leaves "/up" and matches,
    // "scroll" leaves nothing and means the whole vector, and "scrolling" leaves "ing" and fails.
    std::string rest = name.substr(b.size());
    static const std::pair<const char*, Comp> kComps[] = {
        {"", Comp::Whole},     {"/x", Comp::X},       {"/y", Comp::Y},        {"/up", Comp::Up},
        {"/down", Comp::Down}, {"/left", Comp::Left}, {"/right", Comp::Right}};
    for (auto& [suffix, comp] : kComps) {
        if (rest != suffix) continue;
        // Position and delta have no one-sided directions, so "position/up" is refused here even
        // though "/up" is in the table.
        if (!directions && comp != Comp::Whole && comp != Comp::X && comp != Comp::Y) return false;
        // The control's source and component are written only on success, so a caller can try
        // another base after a failure.
        c.src = src;
        c.comp = comp;
        return true;
    }
    return false;
}

enum class PointerKind { Mouse, Pointer, Touch };

// Reduces touch names to plain pointer names first, then matches press, the mouse-only controls,
// and finally the position and delta shared by all three kinds. The name is taken by value because
// the touch step rewrites it.
bool ResolvePointer(std::string name, PointerKind kind, Control& c) {
    c.family = Family::Pointer;
    if (kind == PointerKind::Touch) {
        // Touches arrive as the primary pointer: every touch reads it.
        for (const char* prefix : {"primarytouch/", "touch*/"})
            if (name.rfind(prefix, 0) == 0) name = name.substr(std::string(prefix).size());
        // Strips a touch index of one digit: "touch3/position" becomes "position". The size test
        // makes name[5] and name[6] valid and requires at least one character after the slash.
        if (name.size() > 7 && name.rfind("touch", 0) == 0 &&
            std::isdigit(static_cast<unsigned char>(name[5])) && name[6] == '/')
            name = name.substr(7);
        // A tap has no timing of its own here: it reads the same button as a press.
        if (name == "tap") name = "press";
    }
    if (name == "press") {
        c.src = Src::MouseButton;
        // Button 0 is also what "leftButton" reads, so "<Pointer>/press" and "<Mouse>/leftButton"
        // actuate together.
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
        // Scroll resolves only for the mouse layout; "<Pointer>/scroll" and "<Touchscreen>/scroll"
        // match nothing. It is also the one pointer control that accepts directions.
        if (ResolveVectorControl(name, "scroll", Src::Scroll, true, c)) return true;
    }
    return ResolveVectorControl(name, "position", Src::Pointer, false, c) ||
           ResolveVectorControl(name, "delta", Src::Delta, false, c);
}

// The kind limits the control to one brand of pad, and -1 accepts any. What c.a holds depends on
// the source: a GamepadButton for buttons, a GamepadAxis for triggers, and 0 or 1 for the left or
// right stick. ReadControl relies on the same meaning.
bool ResolveGamepad(const std::string& name, int kind, Control& c) {
    c.family = Family::Gamepad;
    c.padKind = kind;
    using B = GamepadButton;
    // The face buttons go by position, with the brand names as aliases, so "a", "cross" and
    // "buttonSouth" are the same button on every pad. The four dpad directions are listed as
    // buttons too, which gives them a press order that the vector source does not record.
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
    // Buttons are matched before the vector controls, so "dpad/up" becomes a button and never
    // reaches the dpad case at the end.
    for (auto& [n, b] : kButtons)
        if (name == n) {
            c.src = Src::PadButton;
            c.a = static_cast<int>(b);
            return true;
        }
    if (name == "lefttrigger" || name == "righttrigger") {
        c.src = Src::PadTrigger;
        // Triggers store the axis itself, because ReadControl uses c.a directly as an index into
        // the pad's axes.
        c.a = static_cast<int>(name == "lefttrigger" ? GamepadAxis::LeftTrigger : GamepadAxis::RightTrigger);
        return true;
    }
    // "leftstickpress" also starts with "leftstick", but the button table has taken it already,
    // and its remainder would match no suffix here.
    if (ResolveVectorControl(name, "leftstick", Src::PadStick, true, c)) {
        c.a = 0;
        return true;
    }
    if (ResolveVectorControl(name, "rightstick", Src::PadStick, true, c)) {
        c.a = 1;
        return true;
    }
    // Directions are turned off because the button table handles them; only "dpad", "dpad/x" and
    // "dpad/y" resolve here.
    return ResolveVectorControl(name, "dpad", Src::PadDpad, false, c);
}

// Device layouts this platform knows of but never has: their bindings load and stay at rest.
bool AbsentLayout(const std::string& layout) {
    static const char* kAbsent[] = {"joystick",      "xrcontroller",   "pen",
                                    "virtualmouse",  "trackeddevice",  "xrhmd",
                                    "accelerometer", "gyroscope",      "gravitysensor",
                                    "sensor",        "attitudesensor", "linearaccelerationsensor"};
    for (const char* a : kAbsent)
        if (layout == a) return true;
    return false;
}

// Returns -1 both for the generic gamepad and for a layout that is no gamepad, so callers must
// look at isGamepad to tell them apart. The layout must be in lower case and without brackets.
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

}  // namespace

// Maps a layout to the family that device filters compare. Brand layouts fall under Gamepad, and
// mouse, pointer and touchscreen share Pointer. Absent layouts, unknown ones and "*" all give
// None, so None alone does not mean a bad name.
Family LayoutFamily(const std::string& layoutLower) {
    bool pad = false;
    GamepadLayoutKind(layoutLower, pad);
    if (pad) return Family::Gamepad;
    if (layoutLower == "keyboard") return Family::Keyboard;
    if (layoutLower == "mouse" || layoutLower == "pointer" || layoutLower == "touchscreen")
        return Family::Pointer;
    return Family::None;
}

// Separates a device that merely does not exist here, which loads quietly, from a misspelled one,
// which ResolvePath reports. A new layout must be added to one of the two lists to be accepted.
bool KnownLayout(const std::string& layoutLower) {
    return LayoutFamily(layoutLower) != Family::None || AbsentLayout(layoutLower);
}

namespace {

// Hands a lower-case name to the resolver of its layout. Absent layouts and "*" give false, so
// ResolvePath deals with both itself.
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
    // Keys are lower case because the lookup uses a lowered name. Devices and controls keep their
    // mixed case because ResolvePath builds the reported path from them, and lowers them only to
    // resolve. One usage may list several controls for a device, as "submit" does for the
    // keyboard.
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

}  // namespace

// Resolves a control path into the controls it reads; throws with the reason on a bad path.
std::vector<Control> ResolvePath(const std::string& path) {
    // Tested first because path[0] is examined next.
    if (path.empty()) throw InputActionError("an empty control path");
    std::string layout, rest;
    if (path[0] == '<') {
        size_t close = path.find('>');
        if (close == std::string::npos) throw InputActionError("control path \"" + path + "\" lacks '>'");
        // The layout is stored without brackets and in lower case, the form that the layout
        // functions expect. "<Gamepad>/dpad/up" splits into "gamepad" and "/dpad/up".
        layout = Lower(path.substr(1, close - 1));
        rest = path.substr(close + 1);
    } else if (path[0] == '*') {
        layout = "*";
        rest = path.substr(1);
    } else {
        throw InputActionError("control path \"" + path + "\" must start with <Device> or *");
    }
    // At least one character after the slash is required, which makes name.front() and name.back()
    // below valid.
    if (rest.size() < 2 || rest[0] != '/')
        throw InputActionError("control path \"" + path + "\" names no control after the device");
    // The device is checked before the control, so a misspelled device is reported as such. The
    // message takes the name from the path to show it as it was written.
    if (layout != "*" && !KnownLayout(layout))
        throw InputActionError("unknown device \"<" + path.substr(1, path.find('>') - 1) + ">\" in \"" +
                               path + "\"");
    std::string name = Lower(rest.substr(1));
    std::vector<Control> out;
    // Gives a single control with only its path set, for bindings that are valid but have nothing
    // to read on this platform.
    auto never = [&] {
        Control c;
        c.path = path;
        return std::vector<Control>{c};
    };
    if (name.front() == '{') {
        if (name.back() != '}') throw InputActionError("usage in \"" + path + "\" lacks '}'");
        // The name starts with '{' and ends with '}' here, so it has at least two characters and
        // the subtraction cannot wrap. "{}" gives an empty usage, which is not found.
        auto it = Usages().find(name.substr(1, name.size() - 2));
        if (it == Usages().end()) throw InputActionError("unknown usage in \"" + path + "\"");
        // This comes after the lookup, so an unknown usage is an error even on an absent device,
        // while a known one loads and stays at rest.
        if (AbsentLayout(layout)) return never();
        Family want = layout == "*" ? Family::None : LayoutFamily(layout);
        for (auto& [dev, control] : it->second) {
            std::string devLower = Lower(dev);
            if (want != Family::None && LayoutFamily(devLower) != want) continue;
            Control c;
            // A brand layout keeps its pad kind; other layouts read the usage's own device.
            std::string on = want == Family::Gamepad ? layout : devLower;
            // For "<XInputController>/{Submit}" this resolves "buttonsouth" on the brand layout.
            // For "<Touchscreen>/{PrimaryAction}" it resolves "leftbutton" on the mouse, a name
            // the touchscreen layout does not have.
            if (!ResolveOnLayout(on, Lower(control), c)) continue;
            // The path names the concrete control instead of the usage, so a reading tells which
            // one actuated. It shows the table's device, so a brand layout appears as "<Gamepad>".
            c.path = std::string("<") + dev + ">/" + control;
            out.push_back(c);
        }
        // A known usage without a control on this device, such as "<Keyboard>/{Point}", is
        // accepted and stays at rest instead of throwing.
        if (out.empty()) return never();
        return out;
    }
    // The control name is not checked for an absent device, as there is no list to check it
    // against.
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
    // Only a real device or "*" gets this far, so an empty result means that the control name is
    // wrong. Callers therefore get at least one control whenever this function returns.
    if (out.empty()) throw InputActionError("unknown control \"" + path + "\"");
    return out;
}

}  // namespace engine::input_detail
