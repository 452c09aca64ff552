#pragma once
// The frame evaluation of every enabled input action, and the frame counter its "this frame" reads use.
#include <cstdint>
#include <vector>

namespace engine {

class InputAction;

struct ActionSystem {
    // Never freed: actions with static lifetime may be destroyed after it would have been.
    static std::vector<InputAction*>& Enabled() {
        static auto* v = new std::vector<InputAction*>;
        return *v;
    }
    static inline int64_t frame = 0;
    static inline bool dirty = false;
    static inline bool updating = false;
    static inline std::vector<InputAction*> gone;
    static inline uint64_t resets = 0;

    // Once a frame, after input is applied (an engine frame hook).
    static void Update();
};

}  // namespace engine
