#pragma once
// Input actions: named actions bound to controls by path, grouped in maps and loaded from JSON.
// Every enabled action is evaluated once a frame after input is applied: the frame's events are replayed
// in order, so a press and release inside one frame still start, perform and cancel.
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
//
// Description files (JSON):
//   {"name": "PlayerControls",
//    "controlSchemes": [{"name": "Keyboard&Mouse", "bindingGroup": "Keyboard&Mouse",
//                        "devices": ["<Keyboard>", {"devicePath": "<Mouse>", "isOptional": false}]}],
//    "maps": [{"name": "UI", "actions": [
//      {"name": "SpeedZero", "type": "Button", "expectedControlType": "Button", "initialStateCheck": false,
//       "bindings": ["*/{Cancel}",
//                    {"path": "<Gamepad>/start", "groups": "Gamepad", "name": "pad"},
//                    {"composite": "OneModifier", "name": "Shift0", "groups": "Keyboard&Mouse",
//                     "modifiersOrder": "Ordered",
//                     "parts": {"modifier": ["<Keyboard>/shift", "<Keyboard>/leftMeta"],
//                               "binding": "<Keyboard>/0"}},
//                    {"composite": "2DVector", "mode": "Digital", "parts": {"up": "<Keyboard>/w", ...}}]}]}]}
// "type" is Button, Value or PassThrough; "groups" is "A;B" or ["A", "B"] (none: every scheme); a part is a
// path, {"path", "groups"} or an array of these. Unknown keys, devices, controls, composites and parts,
// groups no declared scheme has, and names used twice are errors.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Math.h"

namespace engine {

class InputAction;
class InputActionMap;
class InputActionAsset;
class InputState;
struct InputEvent;
struct CompiledBinding;

// Bad action descriptions: the message names the file, the map, the action and the binding.
class InputActionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// A control's reading: a number (buttons, axes, triggers) or a 2D vector (sticks, pointer, composites).
struct InputValue {
    Vec2 v{};
    bool vector = false;
    float Magnitude() const;  // |x| for numbers, length for vectors
    bool operator==(const InputValue&) const = default;
};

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

// Global tuning of button actions.
struct InputActionSettings {
    static inline float defaultButtonPressPoint = 0.5f;  // actuation at which a button counts as pressed
    static inline float buttonReleaseThreshold = 0.75f;  // release below this fraction of the press point
    static inline float stickDeadzoneMin = 0.125f;       // stick and trigger readings below this are rest
    static inline float stickDeadzoneMax = 0.925f;       // and above this are full
};

class InputAction {
  public:
    struct CallbackContext {
        InputAction* action = nullptr;
        InputActionPhase phase = InputActionPhase::Waiting;
        InputValue value;     // the action's value when the callback was raised
        std::string control;  // path of the control that drove it ("<Keyboard>/0"); "" on disable
        bool started() const { return phase == InputActionPhase::Started; }
        bool performed() const { return phase == InputActionPhase::Performed; }
        bool canceled() const { return phase == InputActionPhase::Canceled; }
        template <class T>
        T ReadValue() const;  // float, Vec2 or bool (pressed)
        bool ReadValueAsButton() const;
    };

    // Subscribers of one kind of callback; safe to change from inside a callback.
    class Callbacks {
      public:
        using Fn = std::function<void(const CallbackContext&)>;
        int Add(Fn fn, const void* owner = nullptr);  // returns an id for Remove
        int operator+=(Fn fn) { return Add(std::move(fn)); }
        void Remove(int id);
        void RemoveOwner(const void* owner);  // every subscription made with this owner
        void Clear();
        size_t size() const { return entries_.size(); }

      private:
        friend class InputAction;
        struct Entry {
            int id;
            const void* owner;
            std::shared_ptr<Fn> fn;
        };
        std::vector<Entry> entries_;
        int nextId_ = 1;
    };

    // A standalone action (not in a map); an optional first binding. Throws InputActionError on a bad path.
    explicit InputAction(std::string name = "", InputActionType type = InputActionType::Value,
                         const std::string& binding = "", std::string expectedControlType = "");
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    // Adds a binding (groups separated by ';'). Throws InputActionError on an unknown path.
    InputAction& AddBinding(const std::string& path, const std::string& groups = "");
    // Adds a composite: parts as (part name, path) pairs; a part name may repeat. Throws on bad input.
    InputAction& AddCompositeBinding(const std::string& composite,
                                     const std::vector<std::pair<std::string, std::string>>& parts,
                                     const std::string& groups = "", const std::string& mode = "");

    const std::string& name() const { return name_; }
    InputActionType type() const { return type_; }
    const std::string& expectedControlType() const {
        return expectedControlType_;
    }  // "Button", "Axis", "Vector2", or ""
    bool initialStateCheck() const { return initialStateCheck_; }
    void SetInitialStateCheck(bool on) { initialStateCheck_ = on; }  // Value actions always check
    InputActionMap* actionMap() const { return map_; }
    const std::vector<InputBinding>& bindings() const { return bindings_; }

    void Enable();
    void Disable();  // an action in progress is canceled first
    bool enabled() const { return enabled_; }
    InputActionPhase phase() const { return phase_; }
    bool inProgress() const {
        return phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    }

    template <class T>
    T ReadValue() const;  // float (a vector reads as its length), Vec2 (a number reads as (x, 0)), bool
    InputValue value() const { return value_; }
    const std::string& activeControl() const { return control_; }  // the control driving it now, or ""
    bool IsPressed() const { return pressed_; }                    // actuated at or past the press point
    bool WasPressedThisFrame() const;                              // crossed the press point this frame
    bool WasReleasedThisFrame() const;                             // fell below the release point this frame
    bool WasPerformedThisFrame() const;
    bool triggered() const { return WasPerformedThisFrame(); }

    Callbacks started, performed, canceled;

  private:
    friend class InputActionMap;
    friend class InputActionAsset;
    friend struct ActionSystem;
    friend struct InputActionLoader;
    void Evaluate(const InputState& state, int64_t frame);
    bool Raise(Callbacks& list, InputActionPhase phase);  // false once the action is gone
    void Baseline(const InputState& state);
    void AddCompiled(std::unique_ptr<CompiledBinding> b, const std::string& name);

    std::string name_;
    InputActionType type_;
    std::string expectedControlType_;
    bool initialStateCheck_ = false;
    InputActionMap* map_ = nullptr;
    std::vector<InputBinding> bindings_;
    std::vector<std::unique_ptr<CompiledBinding>> compiled_;
    // What its bindings read, to skip events that cannot move it.
    uint32_t sources_ = 0;
    std::vector<int32_t> keys_;
    uint32_t padButtons_ = 0;
    bool Reads(const InputEvent& e, uint32_t sources) const;

    bool enabled_ = false;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    InputValue value_;
    std::string control_;
    bool pressed_ = false;
    bool waitForRelease_ = false;
    bool fresh_ = false;  // enabled since the last evaluation: looked at in full at the next frame  // a
                          // button held when the action was enabled acts only after release
    int64_t pressedFrame_ = -1, releasedFrame_ = -1, performedFrame_ = -1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <>
float InputAction::ReadValue<float>() const;
template <>
Vec2 InputAction::ReadValue<Vec2>() const;
template <>
bool InputAction::ReadValue<bool>() const;
template <>
float InputAction::CallbackContext::ReadValue<float>() const;
template <>
Vec2 InputAction::CallbackContext::ReadValue<Vec2>() const;
template <>
bool InputAction::CallbackContext::ReadValue<bool>() const;

class InputActionMap {
  public:
    explicit InputActionMap(std::string name);
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    InputActionAsset* asset() const { return asset_; }
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
    InputAction* FindAction(const std::string& name) const;  // nullptr if absent
    // Adds an action; throws InputActionError if the name is taken.
    InputAction& AddAction(const std::string& name, InputActionType type,
                           std::string expectedControlType = "");

    void Enable();  // every action of the map
    void Disable();
    bool enabled() const;  // any action of the map is enabled

  private:
    friend class InputActionAsset;
    std::string name_;
    InputActionAsset* asset_ = nullptr;
    std::vector<std::unique_ptr<InputAction>> actions_;
};

class InputActionAsset {
  public:
    // Parses a description; `source` names it in errors. Throws InputActionError.
    static std::unique_ptr<InputActionAsset> FromJson(const std::string& json,
                                                      const std::string& source = "<text>");
    static std::unique_ptr<InputActionAsset> LoadFile(const std::string& path);  // throws InputActionError
    // As LoadFile; on failure nullptr, the message in `error` and in the log.
    static std::unique_ptr<InputActionAsset> TryLoadFile(const std::string& path, std::string& error);

    InputActionAsset() = default;
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    std::string name;
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
    InputActionMap* FindActionMap(const std::string& name) const;
    // "Map/Action", or an action name searched in every map; nullptr if absent.
    InputAction* FindAction(const std::string& name) const;
    std::vector<InputAction*> actions() const;  // every action, map by map
    bool Contains(const InputAction* action) const;
    // The first binding with this path (or composite type): its action and index there; {nullptr, -1} if
    // none.
    std::pair<InputAction*, int> FindBinding(const std::string& path) const;
    std::vector<InputBinding> bindings() const;
    InputActionMap& AddActionMap(const std::string& name);  // throws InputActionError if the name is taken

    const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }
    int FindControlSchemeIndex(const std::string& name) const;  // -1 if absent
    void AddControlScheme(InputControlScheme scheme);

    void Enable();
    void Disable();
    bool enabled() const;

    // Only bindings of this group (and bindings with no group) act; "" lifts the mask.
    void SetBindingMask(const std::string& group);
    const std::string& bindingMask() const { return bindingMask_; }
    // Only bindings on these device layouts ("<Gamepad>") act; nullopt lifts the restriction.
    void SetDevices(std::optional<std::vector<std::string>> devices);
    const std::optional<std::vector<std::string>>& devices() const { return devices_; }

  private:
    friend class InputAction;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
    std::string bindingMask_;
    std::optional<std::vector<std::string>> devices_;
};

}  // namespace engine
