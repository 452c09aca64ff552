#pragma once
// The frame evaluation of every enabled input action, and the frame counter its "this frame" reads use.
#include <cstdint>
#include <vector>

namespace engine {

class InputAction;

// Evaluates the enabled actions once a frame; actions register here while enabled.
struct ActionSystem {
    // Never freed: actions with static lifetime may be destroyed after it would have been.
    static std::vector<InputAction*>& Enabled() {
        static auto* v = new std::vector<InputAction*>;
        return *v;
    }
    static inline int64_t frame = 0;               // evaluation rounds so far; "this frame" compares to it
    static inline bool dirty = false;              // a mask or device change: look at every action next round
    static inline bool updating = false;           // a round is running
    static inline std::vector<InputAction*> gone;  // actions destroyed during the running round
    static inline uint64_t resets = 0;             // Input::ResetCount() seen at the last round

    // Once a frame, after input is applied (an engine frame hook).
    static void Update();
};

}  // namespace engine
