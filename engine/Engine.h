#pragma once
// The frame loop shared by the window and headless modes:
//   1. input (polled or injected) and pointer events
//   2. fixed steps as due: FixedUpdate, physics step, contacts
//   3. Update, due scheduled calls and routines, LateUpdate
//   4. render (window or off-screen surface)
//   5. end-of-frame routines, deferred destroys, a pending scene load
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct EngineConfig {
    bool headless = false;        // no window, no audio device, fixed frame time
    bool renderHeadless = false;  // headless: still draw each frame to an off-screen surface
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool timedemo = false;                // a window steps fixedFrameTime per frame, unpaced, no vsync
    float fixedFrameTime = 1.0f / 60.0f;  // headless (and timedemo) frame time, seconds
    uint32_t seed = 1;
    std::string title = "Claim Desk";
};

// Optional per-frame services (physics, input, audio, UI) plug in here, so the loop stays a list of phases.
struct EngineHooks {
    std::function<void()> beginFrame;        // after input is applied: pointer dispatch
    std::function<void(float)> physicsStep;  // one fixed step of the given seconds, after FixedUpdate
    std::function<void()> animate;           // after Update, before scheduled calls and routines
    std::function<void()> afterUpdate;       // after LateUpdate (UI layout, audio bookkeeping)
    std::function<void()> beforeRender;
    std::function<void()> endFrame;        // after the end-of-frame phase
    std::function<void()> sceneUnloading;  // before a new scene replaces the old one
};

// An engine service (physics, audio, controllers, ...) that installs its hooks at every Init.
// Register from a static initialiser in the service's .cpp:
//   static const bool kReg = (Engine::RegisterModule({"physics", 10, Init, Shutdown}), true);
struct EngineModule {
    const char* name;
    int order;                       // lower runs first, hooks included
    std::function<void()> init;      // after the render target exists; may call Engine::AddHooks
    std::function<void()> shutdown;  // before the render target goes
};

class Engine {
  public:
    // Opens the window (or the headless surface). False with a logged reason on failure.
    static bool Init(const EngineConfig& config);
    static void Shutdown();
    // At the process's end: destroys the scene (whose objects write what they keep) and nothing else;
    // the caller ends the process straight after, which frees the rest without waiting on devices.
    static void ShutdownForExit();
    // Runs one whole frame. Window mode measures real time; headless uses the fixed frame time.
    static void RunFrame();
    static bool QuitRequested();
    static void RequestQuit();
    static const EngineConfig& Config();
    static bool Headless();
    // Adds hooks; each field that is set is called at its phase, in the order added.
    static void AddHooks(EngineHooks hooks);
    static void RegisterModule(EngineModule module);
    // Saves the last rendered frame as PNG (renders one if nothing was drawn yet). False on failure.
    static bool SaveScreenshot(const std::string& path);
    // Current output size in pixels.
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetWindowMode(bool fullscreen, int width, int height);
    // The desktop window's mode and size in window coordinates; nothing when there is no window.
    struct WindowState {
        bool fullscreen = false;
        int width = 0, height = 0;
    };
    static std::optional<WindowState> Window();
    // Scene manager: calls every sceneUnloading hook.
    static void NotifySceneUnloading();
};

}  // namespace engine
