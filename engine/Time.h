#pragma once
// Frame time. Every game delay runs on scaled time; timeScale 0 freezes the game.
#include <cstdint>

namespace engine {

struct Time {
    static inline float timeScale = 1.0f;  // multiplier of game time; 0 pauses, must be >= 0
    static inline float deltaTime = 0;     // scaled seconds of this frame (fixedDeltaTime inside FixedUpdate)
    static inline float unscaledDeltaTime = 0;    // real seconds of this frame
    static inline double time = 0;                // scaled seconds since start
    static inline double unscaledTime = 0;        // real seconds since start
    static inline float fixedDeltaTime = 0.02f;   // seconds of scaled time per physics step
    static inline double fixedTime = 0;           // scaled time of the last physics step
    static inline int64_t frameCount = 0;         // frames completed before this one
    static inline float maximumDeltaTime = 0.1f;  // a long stall counts as this much real time
    static inline bool inFrame = false;           // true while the engine runs a frame
    // The last frame a wait begun now must not resume in (the current one, or the previous one between
    // frames).
    static int64_t CurrentFrameForWaits() { return inFrame ? frameCount : frameCount - 1; }
    static void Reset() {
        timeScale = 1;
        deltaTime = unscaledDeltaTime = 0;
        time = unscaledTime = fixedTime = 0;
        frameCount = 0;
        inFrame = false;
    }
};

}  // namespace engine
