#pragma once
// Input: one stream of events (from SDL in a window, or injected by tests, the bot and replays)
// applied at the start of each frame, and polling of the resulting state.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Keys.h"
#include "Math.h"

namespace engine {

// Game controller buttons, numbered as SDL numbers them. Names are positions: South is the bottom face
// button (A on an Xbox pad, cross on a PlayStation pad).
enum class GamepadButton {
    South,
    East,
    West,
    North,
    Select,
    Guide,
    Start,
    LeftStickPress,
    RightStickPress,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Misc1,
    Paddle1,
    Paddle2,
    Paddle3,
    Paddle4,
    Touchpad,
    Count
};
// Game controller axes, numbered as SDL numbers them.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
// The family of a pad, for hint pictures and brand-specific bindings.
enum class GamepadKind { Other, Xbox, PlayStation, Nintendo };

struct InputEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        PointerMove,
        PointerDown,
        PointerUp,
        Scroll,
        Text,
        Quit,
        ControllerAdded,
        ControllerRemoved,
        ControllerButtonDown,
        ControllerButtonUp,
        ControllerAxis,
        FocusLost,   // the window stopped receiving the keyboard (another window, a minimised one)
        FocusGained  // and got it back
    };
    Type type = Type::PointerMove;
    KeyCode key = 0;   // KeyDown / KeyUp
    int button = 0;    // PointerDown / PointerUp: 0 primary, 1 secondary, 2 middle;
                       // ControllerButtonDown / Up: a GamepadButton
    Vec2 position{};   // PointerMove / PointerDown / PointerUp: screen pixels, origin top-left
    float scroll = 0;  // Scroll: vertical wheel steps, positive away from the user
    std::string text;  // Text: typed characters; ControllerAdded: the controller's name
    int device = 0;    // Controller*: the controller's id, unique while it is connected
    int axis = 0;      // ControllerAxis: a GamepadAxis
    float value = 0;   // ControllerAxis: sticks -1..1 with y up, triggers 0..1
    GamepadKind kind = GamepadKind::Other;  // ControllerAdded
    float scrollX = 0;                      // Scroll: horizontal wheel steps, positive to the right

    static InputEvent MakeKey(KeyCode k, bool down);
    static InputEvent MakePointer(Type t, Vec2 screen, int button = 0);
    static InputEvent MakeScroll(float steps, float stepsX = 0);
    static InputEvent MakeText(std::string text);
    static InputEvent MakeControllerAdded(int device, std::string name,
                                          GamepadKind kind = GamepadKind::Other);
    static InputEvent MakeControllerRemoved(int device);
    static InputEvent MakeControllerButton(int device, GamepadButton b, bool down);
    static InputEvent MakeControllerAxis(int device, GamepadAxis a, float value);
    static InputEvent MakeFocus(bool gained);
};

// Device state built from a sequence of events. Input keeps the live one; the action system replays
// a frame's events on a copy so that presses and releases within one frame are seen in order.
class InputState {
  public:
    struct Pad {
        int id = 0;
        std::string name;
        GamepadKind kind = GamepadKind::Other;
        bool held[static_cast<int>(GamepadButton::Count)] = {};
        bool down[static_cast<int>(GamepadButton::Count)] = {};
        bool up[static_cast<int>(GamepadButton::Count)] = {};
        uint64_t pressOrder[static_cast<int>(GamepadButton::Count)] = {};
        float axes[static_cast<int>(GamepadAxis::Count)] = {};
    };

    void NewFrame();                  // clears this frame's edges, wheel, text and pointer delta
    void Apply(const InputEvent& e);  // Quit is ignored here: the engine acts on it
    void ReleaseAll();                // everything up and centred; devices stay connected

    bool Key(KeyCode k) const { return held_.count(k) > 0; }
    bool KeyDown(KeyCode k) const { return down_.count(k) > 0; }
    bool KeyUp(KeyCode k) const { return up_.count(k) > 0; }
    bool AnyKeyDown() const;
    bool AnyKeyHeld() const { return !held_.empty(); }
    // Sequence number of the key's latest press (0: never pressed); orders presses across devices.
    uint64_t KeyPressOrder(KeyCode k) const;
    bool Button(int b) const { return b >= 0 && b < 3 && buttons_[b]; }
    bool ButtonDown(int b) const { return b >= 0 && b < 3 && buttonsDown_[b]; }
    bool ButtonUp(int b) const { return b >= 0 && b < 3 && buttonsUp_[b]; }
    uint64_t ButtonPressOrder(int b) const { return b >= 0 && b < 3 ? buttonOrder_[b] : 0; }
    Vec2 pointer() const { return pointer_; }
    // Where the button last went down: a quick flick may press, move and even let go in one frame,
    // and the press belongs to what was under the pointer then, not where the frame left it.
    Vec2 PressPosition(int b) const { return b >= 0 && b < 3 ? pressAt_[b] : pointer_; }
    Vec2 delta() const { return delta_; }    // pointer pixels moved this frame
    Vec2 scroll() const { return scroll_; }  // wheel steps this frame (x right, y away from the user)
    const std::string& text() const { return text_; }
    const std::vector<Pad>& pads() const { return pads_; }  // in order of connection
    bool focused() const { return focused_; }
    bool focusLost() const { return focusLost_; }  // this frame
    bool focusGained() const { return focusGained_; }
    const Pad* FindPad(int id) const;

  private:
    std::unordered_set<KeyCode> held_, down_, up_;
    std::unordered_map<KeyCode, uint64_t> keyOrder_;
    bool buttons_[3] = {}, buttonsDown_[3] = {}, buttonsUp_[3] = {};
    uint64_t buttonOrder_[3] = {};
    Vec2 pointer_{}, delta_{}, scroll_{};
    Vec2 pressAt_[3] = {};
    std::string text_;
    std::vector<Pad> pads_;
    uint64_t pressCounter_ = 0;
    bool focused_ = true, focusLost_ = false, focusGained_ = false;
};

// Touches as the primary pointer: the first finger down drives it until it lifts, and further fingers
// are ignored, so a second finger neither moves nor drops what the first one drags. For the platform pump.
class PrimaryTouch {
  public:
    // The pointer events one finger event stands for (type PointerDown, PointerMove or PointerUp, screen
    // pixels); none for fingers other than the primary one.
    std::vector<InputEvent> Map(int64_t finger, InputEvent::Type type, Vec2 screen);
    void Reset() { active_ = false; }

  private:
    bool active_ = false;
    int64_t finger_ = 0;
};

class Input {
  public:
    // --- feeding ---
    // Queues an event for the start of the next frame; the one entry point for people, bots and replays.
    static void Inject(const InputEvent& e);
    // Engine loop: applies the queued events and advances the edge flags. Called once a frame.
    static void BeginFrame();
    // Observers see every event as it is applied (recording). Returns an id for RemoveObserver.
    static int AddObserver(std::function<void(const InputEvent&)> fn);
    static void RemoveObserver(int id);
    // Drops queued events and releases everything; connected controllers and observers stay.
    static void Reset();
    // Reset, and forgets connected controllers too (engine start and shutdown); observers stay.
    static void ResetAll();

    // --- the state, and this frame's events (for the action system) ---
    static const InputState& State();
    static const InputState& FrameStartState();               // before this frame's events
    static const std::vector<InputEvent>& EventsThisFrame();  // applied at the last BeginFrame
    static uint64_t ResetCount();  // goes up at every Reset and ResetAll: the state changed without events

    // --- keys ---
    static bool GetKey(KeyCode k);      // held
    static bool GetKeyDown(KeyCode k);  // went down this frame
    static bool GetKeyUp(KeyCode k);    // went up this frame
    static bool AnyKeyDown();           // a key, pointer button or pad button went down this frame
    static KeyCode KeyFromName(
        const std::string& name);  // "a", "space", "escape", "left shift"; 0 if unknown

    // --- pointer (mouse, or the first touch) ---
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();                 // screen pixels, origin top-left
    static Vec2 mousePressPosition(int button);  // where the button last went down
    static Vec2 mouseDelta();                    // pixels this frame
    static float mouseScroll();                  // vertical wheel steps this frame
    static Vec2 mouseScrollDelta();              // wheel steps this frame, x right, y away from the user
    static Vec2 mouseWorldPosition();            // through the main camera
    static const std::string& textThisFrame();

    // --- the window's focus: a game pauses when it goes (FocusLost / FocusGained events) ---
    static bool HasFocus();
    static bool FocusLostThisFrame();
    static bool FocusGainedThisFrame();

    // --- named axes: "Horizontal" (-1, 0, 1 from A/D and arrows), "Vertical" (W/S and arrows),
    //     "Mouse X", "Mouse Y" (a tenth of the pixels moved, y up), "Mouse ScrollWheel" (a tenth of a
    //     wheel step); 0 for any other name ---
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);

    // --- game controllers (device -1: any connected one) ---
    static std::vector<std::string>
    GetJoystickNames();  // names of connected controllers, in connection order
    // Replaces the connected controllers by these names, through Inject (applies at the next frame).
    static void SetJoystickNames(std::vector<std::string> names);
    static bool GetGamepadButton(GamepadButton b, int device = -1);
    static bool GetGamepadButtonDown(GamepadButton b, int device = -1);
    static bool GetGamepadButtonUp(GamepadButton b, int device = -1);
    // As reported (no dead zone); for any device, the reading farthest from rest.
    static float GetGamepadAxis(GamepadAxis a, int device = -1);
};

}  // namespace engine
