#pragma once
// Input: one stream of events (from SDL in a window, or injected by tests, the bot and replays)
// applied at the start of each frame, and polling of the resulting state.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

using KeyCode = int32_t;  // SDL keycodes (SDLK_*): 'a'..'z', '0'..'9', SDLK_SPACE, SDLK_ESCAPE, ...

struct InputEvent {
    enum class Type { KeyDown, KeyUp, PointerMove, PointerDown, PointerUp, Scroll, Text, Quit };
    Type type = Type::PointerMove;
    KeyCode key = 0;       // KeyDown / KeyUp
    int button = 0;        // PointerDown / PointerUp: 0 primary, 1 secondary, 2 middle
    Vec2 position{};       // PointerMove / PointerDown / PointerUp: screen pixels, origin top-left
    float scroll = 0;      // Scroll: wheel steps, positive away from the user
    std::string text;      // Text: typed characters
};

class Input {
public:
    // --- feeding ---
    // Queues an event for the start of the next frame; the one entry point for people, bots and replays.
    static void Inject(const InputEvent& e);
    // Engine loop: applies the queued events and advances the edge flags. Called once a frame.
    static void BeginFrame();
    // Observers see every event as it is applied (recording).
    static void AddObserver(std::function<void(const InputEvent&)> fn);
    static void Reset();

    // --- keys ---
    static bool GetKey(KeyCode k);      // held
    static bool GetKeyDown(KeyCode k);  // went down this frame
    static bool GetKeyUp(KeyCode k);    // went up this frame
    static bool AnyKeyDown();
    static KeyCode KeyFromName(const std::string& name);  // "a", "space", "escape", "left shift"; 0 if unknown

    // --- pointer ---
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();      // screen pixels, origin top-left
    static Vec2 mouseDelta();         // pixels this frame
    static float mouseScroll();       // wheel steps this frame
    static Vec2 mouseWorldPosition(); // through the main camera
    static const std::string& textThisFrame();

    // --- named axes: "Horizontal" (-1, 0, 1 from A/D and arrows), "Vertical", "Mouse X", "Mouse Y",
    //     "Mouse ScrollWheel" ---
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    // Joystick names of connected game controllers.
    static std::vector<std::string> GetJoystickNames();
    static void SetJoystickNames(std::vector<std::string> names);  // kept by the controller layer
};

}  // namespace engine
