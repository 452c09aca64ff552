/*
 * Drives the program one frame at a time on top of SDL. Init opens a window or an off-screen
 * surface and starts the registered modules in order; each RunFrame call then takes the clock,
 * input, fixed steps, updates, drawing and end-of-frame work through fixed phases, calling the
 * hooks that modules added at each point. One State holds the loop's settings and timing, and one
 * Device holds the SDL window, surface and renderer. Shutdown undoes Init in reverse and leaves
 * the module list in place, so Init can run again.
 */
#include "Engine.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <vector>

#include "Host.h"
#include "Input.h"
#include "Log.h"
#include "Random.h"
#include "Render.h"
#include "SceneManager.h"
#include "Sprite.h"
#include "StartupProfile.h"
#include "Time.h"
#include "internal/Device.h"
#include "internal/Fonts.h"
#include "internal/FrameDamage.h"
#include "internal/Window.h"
#include "internal/WindowEvents.h"

namespace engine {

namespace internal {
// The one device is built on first use and shared by whoever calls this. CreateHeadlessTarget or
// CreateWindowTarget fills it, and Shutdown sets it back to an empty value.
Device& GetDevice() {
    static Device d;
    return d;
}
}  // namespace internal

namespace {
// What the loop keeps between frames. Init replaces config and clears quit; hooks, observers and
// the two timing values are emptied by Shutdown.
struct State {
    EngineConfig config;
    bool initialised = false;
    bool quit = false;
    std::vector<EngineHooks> hooks;
    // Counter reading at the start of the latest real-time frame; 0 means no frame has been timed
    // yet.
    Uint64 lastCounter = 0;
    // Game time that has not yet been spent on fixed steps. The remainder carries over to the next
    // frame.
    double fixedAccumulator = 0;
    // Used for the first frame's length and for pacing; 60 stands until the display reports its
    // own rate.
    int displayHz = 60;
    std::vector<std::function<void(const SDL_Event&)>> eventObservers;
};

// A function-local static, because modules register from static initialisers in other .cpp files,
// and the order of those across files is unspecified. A plain global vector might not be
// constructed yet when the first one registers.
std::vector<EngineModule>& Modules() {
    static std::vector<EngineModule> m;
    return m;
}
State& S() {
    static State s;
    return s;
}

// Draws in memory with SDL's software renderer, so no display is needed. The renderer writes into
// the surface, which therefore has to outlive it.
bool CreateHeadlessTarget(int w, int h) {
    auto& d = internal::GetDevice();
    d.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!d.surface) return false;
    d.renderer = SDL_CreateSoftwareRenderer(d.surface);
    if (d.renderer) SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
    return d.renderer != nullptr;
}

// Opens the window, then tries renderers in turn, each only while none has been made: software
// where direct rendering is absent, then accelerated, then software as the last resort.
bool CreateWindowTarget(const EngineConfig& c) {
    auto& d = internal::GetDevice();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Full screen is created covering the display, so it holds where no window manager resizes it.
    window::Placement at = window::Fit(c.width, c.height, window::UsableBounds(0));
    SDL_Rect whole = window::DisplayBounds(0);
    if (c.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // A display that reports no size leaves the fitted placement in use.
        if (whole.w > 0 && whole.h > 0) at = {whole.x, whole.y, whole.w, whole.h};
    }
    d.window = SDL_CreateWindow(c.title.c_str(), at.x, at.y, at.w, at.h, flags);
    if (!d.window) {
        Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(d.window, 640, 360);
    // Where OpenGL could only run in a software rasteriser, SDL's own software renderer draws the same
    // picture straight into the window, without the rasteriser's third of a second and 60 MB to start.
    // A renderer named in SDL_RENDER_DRIVER is left to SDL.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // An unset hint and an empty one both count as no renderer having been asked for.
    if ((!asked || !*asked) && !window::HasDirectRendering(d.window)) {
        // Set before the renderer exists, since the software renderer shows its picture through
        // the window surface and this hint decides how SDL presents that surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    }
    // A timedemo measures the frame itself, so nothing may wait for the display.
    const Uint32 vsync = c.timedemo ? 0 : SDL_RENDERER_PRESENTVSYNC;
    if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    if (!d.renderer) {
        Log::Error(std::string("cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
    SDL_DisplayMode mode;
    // A failed query or a reported rate of 0 keeps the earlier value, so later divisions by
    // displayHz stay valid.
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) S().displayHz = mode.refresh_rate;
    return true;
}

InputEvent::Type PointerType(Uint32 t) {
    return t == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
}

// Buttons beyond the three known ones give -1, which PumpWindowEvents drops.
int ButtonIndex(Uint8 sdlButton) {
    return sdlButton == SDL_BUTTON_LEFT     ? 0
           : sdlButton == SDL_BUTTON_RIGHT  ? 1
           : sdlButton == SDL_BUTTON_MIDDLE ? 2
                                            : -1;
}

// Window coordinates -> renderer output pixels (they differ on high-DPI screens).
Vec2 ToOutput(int x, int y) {
    auto& d = internal::GetDevice();
    // Sizes start at 1, so the conversion still gets nonzero sizes if a query writes nothing.
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(d.window, &ww, &wh);
    SDL_GetRendererOutputSize(d.renderer, &ow, &oh);
    return window::ToOutput({static_cast<float>(x), static_cast<float>(y)}, ww, wh, ow, oh);
}

// A window that moves or resizes under a still pointer gets no motion, so the pointer would stay
// where it was in the old window (the drawn pointer then sits away from the real one until it moves).
void RefreshPointer() {
    // Works out the pointer's place from the desktop position and injects it as a move. With the
    // pointer at (500, 300) on the desktop and the window at (420, 260), the window position is
    // (80, 40). Nothing is sent when the window lacks mouse focus or the result falls outside it.
    auto& d = internal::GetDevice();
    if (!d.window || SDL_GetMouseFocus() != d.window) return;
    int gx = 0, gy = 0, wx = 0, wy = 0, ww = 0, wh = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(d.window, &wx, &wy);
    SDL_GetWindowSize(d.window, &ww, &wh);
    int x = gx - wx, y = gy - wy;
    if (x < 0 || y < 0 || x >= ww || y >= wh) return;
    Input::Inject(InputEvent::MakePointer(InputEvent::Type::PointerMove, ToOutput(x, y)));
}

// Drains SDL's queue and turns events into engine input. In the switch, break leads to the Inject
// call at the bottom, while continue means the event is finished or ignored.
void PumpWindowEvents() {
    SDL_Event ev;
    bool windowChanged = false;
    while (SDL_PollEvent(&ev)) {
        // Observers see each event before it is translated, including those the switch then drops.
        for (auto& o : S().eventObservers) o(ev);
        InputEvent e;
        switch (ev.type) {
            case SDL_QUIT:
                S().quit = true;
                continue;
            case SDL_WINDOWEVENT: {
                Uint8 w = ev.window.event;
                if (w == SDL_WINDOWEVENT_MOVED || w == SDL_WINDOWEVENT_SIZE_CHANGED) windowChanged = true;
                if (w == SDL_WINDOWEVENT_FOCUS_LOST || w == SDL_WINDOWEVENT_FOCUS_GAINED)
                    Input::Inject(InputEvent::MakeFocus(w == SDL_WINDOWEVENT_FOCUS_GAINED));
                continue;
            }
            case SDL_KEYDOWN:
                // Repeats of a held key are dropped, so one press gives one KeyDown.
                if (ev.key.repeat) continue;
                e.type = InputEvent::Type::KeyDown;
                e.key = ev.key.keysym.sym;
                break;
            case SDL_KEYUP:
                e.type = InputEvent::Type::KeyUp;
                e.key = ev.key.keysym.sym;
                break;
            case SDL_MOUSEMOTION:
                // SDL also sends touches as mouse events. The finger cases below handle the touch
                // itself, so letting these through would count it twice.
                if (ev.motion.which == SDL_TOUCH_MOUSEID) continue;
                e.type = InputEvent::Type::PointerMove;
                e.position = ToOutput(ev.motion.x, ev.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID) continue;
                e.type = PointerType(ev.type);
                e.button = ButtonIndex(ev.button.button);
                if (e.button < 0) continue;
                e.position = ToOutput(ev.button.x, ev.button.y);
                break;
            case SDL_MOUSEWHEEL: {
                e.type = InputEvent::Type::Scroll;
                // A flipped wheel reports the opposite sign: a preciseY of 1 becomes a scroll of
                // -1.
                float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                e.scroll = ev.wheel.preciseY * flip;
                e.scrollX = ev.wheel.preciseX * flip;
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Mouse events SDL also reports as touches are already handled as the mouse.
                if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) continue;
                // The first finger acts as the primary pointer until it lifts; other fingers are ignored.
                static PrimaryTouch touch;
                // Finger positions run from 0 to 1 across the window, so they scale straight to
                // output pixels without ToOutput: x = 0.5 on an output 1920 wide is 960.
                int ow = 1, oh = 1;
                SDL_GetRendererOutputSize(internal::GetDevice().renderer, &ow, &oh);
                auto type = ev.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                            : ev.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                      : InputEvent::Type::PointerMove;
                for (const InputEvent& t :
                     touch.Map(ev.tfinger.fingerId, type, {ev.tfinger.x * ow, ev.tfinger.y * oh}))
                    Input::Inject(t);
                continue;
            }
            case SDL_TEXTINPUT:
                e.type = InputEvent::Type::Text;
                e.text = ev.text.text;
                break;
            default:
                continue;
        }
        Input::Inject(e);
    }
    // After the queue: SDL itself repeats the old pointer position when the window changes.
    if (windowChanged) RefreshPointer();
}

// Sets the frame's times before any phase reads them. The unscaled values keep the full frame
// length, while deltaTime is capped first and scaled afterwards: a 0.5 s frame with a maximum of
// 0.1 and a timeScale of 2 gives 0.2. A negative timeScale counts as 0.
void AdvanceTime() {
    auto& s = S();
    float real;
    if (s.config.headless || s.config.timedemo) {
        real = s.config.fixedFrameTime;
    } else {
        Uint64 now = SDL_GetPerformanceCounter();
        // The first frame has no earlier reading to subtract, so it is taken to last one display
        // refresh.
        real = s.lastCounter ? static_cast<float>(now - s.lastCounter) / SDL_GetPerformanceFrequency()
                             : 1.0f / s.displayHz;
        s.lastCounter = now;
    }
    Time::unscaledDeltaTime = real;
    Time::unscaledTime += real;
    Time::deltaTime = std::min(real, Time::maximumDeltaTime) * std::max(0.0f, Time::timeScale);
    Time::time += Time::deltaTime;
}

// Calls fn on the hook sets in the order they were added. A hook must not add hooks while this
// runs, because growing the vector would invalidate the loop.
template <class Fn>
void ForHooks(Fn fn) {
    for (auto& h : S().hooks) fn(h);
}

// A headless run takes no live input, but Ctrl+C or a kill still has to stop it: SDL turns those
// signals into a quit event, and only that event is taken from the queue.
void PumpHeadlessQuit() {
    // SDL_PeepEvents does not gather new events by itself, so the queue has to be pumped first.
    SDL_PumpEvents();
    SDL_Event ev;
    if (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) S().quit = true;
}

// Events are injected before Input::BeginFrame, and the beginFrame hooks come last, so a hook such
// as the UI's keyboard reading works on this frame's input.
void InputPhase() {
    if (S().config.headless)
        PumpHeadlessQuit();
    else
        PumpWindowEvents();
    Input::BeginFrame();
    // The host's answers land before anything of the frame runs, as a player's input does.
    Host::DeliverMessages();
    ForHooks([](EngineHooks& h) {
        if (h.beginFrame) h.beginFrame();
    });
}

// Spends the frame's game time in steps of fixedDeltaTime. With 0.05 s waiting and a step of 0.02,
// two steps run and 0.01 stays for the next frame.
void FixedPhase() {
    auto& s = S();
    SceneManager::RunStarts();
    s.fixedAccumulator += Time::deltaTime;
    // Inside a step deltaTime equals fixedDeltaTime, so the frame's own value is kept here and put
    // back after the loop for UpdatePhase.
    float frameDelta = Time::deltaTime;
    // Never more than 16 steps a frame, so a long stall does not spiral.
    int steps = 0;
    // The small tolerance lets a step run when rounding has left the sum a hair short of a whole
    // step.
    while (s.fixedAccumulator + 1e-7 >= Time::fixedDeltaTime && steps < 16) {
        s.fixedAccumulator -= Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        Time::deltaTime = Time::fixedDeltaTime;
        SceneManager::RunFixedUpdate();
        ForHooks([](EngineHooks& h) {
            if (h.physicsStep) h.physicsStep(Time::fixedDeltaTime);
        });
        ++steps;
    }
    // At the cap the remaining time is dropped rather than carried over: with 0.5 s waiting and a
    // step of 0.02, 16 steps use 0.32 and the other 0.18 is lost.
    if (steps == 16) s.fixedAccumulator = 0;
    Time::deltaTime = frameDelta;
}

// Starts run again here, because the fixed steps may have created objects since FixedPhase ran
// them. The afterUpdate hooks come last, so UI layout sees what LateUpdate changed.
void UpdatePhase() {
    SceneManager::RunStarts();
    SceneManager::RunUpdate();
    ForHooks([](EngineHooks& h) {
        if (h.animate) h.animate();
    });
    SceneManager::RunInvokesAndRoutines();
    SceneManager::RunLateUpdate();
    ForHooks([](EngineHooks& h) {
        if (h.afterUpdate) h.afterUpdate();
    });
}

void RenderPhase() {
    auto& s = S();
    // A headless run that does not draw skips the beforeRender hooks as well.
    if (s.config.headless && !s.config.renderHeadless) return;
    ForHooks([](EngineHooks& h) {
        if (h.beforeRender) h.beforeRender();
    });
    RenderSystem::RenderFrame();
    // Headless drawing is already in the surface, so there is nothing to present.
    if (!s.config.headless) {
        SDL_RenderPresent(internal::GetDevice().renderer);
    }
}

void EndPhase() {
    SceneManager::RunEndOfFrame();
    ForHooks([](EngineHooks& h) {
        if (h.endFrame) h.endFrame();
    });
    // Counted last, so end-of-frame code and the endFrame hooks still see the number of the frame
    // they close.
    ++Time::frameCount;
}

}  // namespace

// The order matters: config is stored first so that later steps and modules can read it, SDL
// starts before the render target, and modules come last because their init may use the renderer
// and add hooks.
bool Engine::Init(const EngineConfig& config) {
    auto& s = S();
    s.config = config;
    s.quit = false;
    Random::Seed(config.seed);
    Time::Reset();
    // Video and controllers are left out of a headless run, so it needs no display.
    Uint32 sub = SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (!config.headless) sub |= SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
    if (SDL_Init(sub) != 0) {
        Log::Error(std::string("SDL_Init failed: ") + SDL_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    StartupProfile::Mark("SDL and video");
    // SDL reads this hint when a texture is created, so it is set before pictures are loaded; "1"
    // asks for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    bool ok =
        config.headless ? CreateHeadlessTarget(config.width, config.height) : CreateWindowTarget(config);
    if (!ok) {
        Log::Error("cannot create the render target");
        return false;
    }
    StartupProfile::Mark("window and renderer");
    s.initialised = true;
    // The start scene was checked before the engine started: its pictures are read while it loads.
    if (!config.headless || config.renderHeadless) {
        Sprite::PrefetchFound();
        StartupProfile::Mark("first pictures queued");
        internal::WarmFontPath();
        StartupProfile::Mark("fonts");
    }
    // Sorting before the init calls makes hook order follow module order, since each init appends
    // its hooks. Modules with equal order keep the order they registered in.
    std::stable_sort(Modules().begin(), Modules().end(), [](auto& a, auto& b) { return a.order < b.order; });
    for (auto& m : Modules())
        if (m.init) m.init();
    StartupProfile::Mark("engine services");
    return true;
}

// Tears down in the reverse of Init: scene objects go while modules and renderer still exist, then
// modules from last to first, then textures and fonts before the renderer, and the renderer before
// the surface or window it draws to.
void Engine::Shutdown() {
    auto& s = S();
    SceneManager::Clear();
    Host::DropMessages();
    for (auto it = Modules().rbegin(); it != Modules().rend(); ++it)
        if (it->shutdown) it->shutdown();
    Sprite::ReleaseTextures();
    internal::ReleaseFonts();
    auto& d = internal::GetDevice();
    if (d.renderer) SDL_DestroyRenderer(d.renderer);
    internal::ResetFrameDamage();
    if (d.surface) SDL_FreeSurface(d.surface);
    if (d.window) SDL_DestroyWindow(d.window);
    // Clears the pointers, so a second call finds nothing to destroy and Window() and
    // SaveScreenshot() see that the target is gone.
    d = internal::Device{};
    IMG_Quit();
    SDL_Quit();
    // Module init functions add their hooks at each Init; keeping the old ones would run every
    // hook twice after a restart.
    s.hooks.clear();
    s.eventObservers.clear();
    s.initialised = false;
    s.fixedAccumulator = 0;
    s.lastCounter = 0;
}

// Module shutdown functions are not called, and the hooks, the renderer and SDL stay as they are.
void Engine::ShutdownForExit() {
    SceneManager::Clear();
    Host::DropMessages();
    S().initialised = false;
}

// Time comes first because the later phases read it, and inFrame is true from there until EndPhase
// returns. Pacing happens after the frame is complete.
void Engine::RunFrame() {
    Time::inFrame = true;
    AdvanceTime();
    InputPhase();
    FixedPhase();
    UpdatePhase();
    RenderPhase();
    EndPhase();
    Time::inFrame = false;
    if (!S().config.headless && !S().config.timedemo && S().displayHz > 0) {
        // Vsync normally paces us; this keeps the rate sane where it is unavailable.
        Uint64 now = SDL_GetPerformanceCounter();
        double spent = static_cast<double>(now - S().lastCounter) / SDL_GetPerformanceFrequency();
        double budget = 1.0 / S().displayHz;
        // Using less than half the budget shows that presenting did not wait for the display. At
        // 60 Hz the budget is 16.7 ms: a 3 ms frame sleeps 13 ms, while a 10 ms frame does not
        // sleep.
        if (spent < budget * 0.5) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
    }
}

bool Engine::QuitRequested() {
    return S().quit;
}
// Only sets the flag: the current frame runs to its end, and RunFrame itself never tests it, so
// the calling loop has to ask QuitRequested.
void Engine::RequestQuit() {
    S().quit = true;
}
const EngineConfig& Engine::Config() {
    return S().config;
}
bool Engine::Headless() {
    return S().config.headless;
}
// Hooks last until Shutdown clears them, so a service adds them from its module init and not once
// per process.
void Engine::AddHooks(EngineHooks hooks) {
    S().hooks.push_back(std::move(hooks));
}
// Init is what runs the list, so a module registered later is not started until the next Init.
void Engine::RegisterModule(EngineModule module) {
    Modules().push_back(std::move(module));
}

// Observers are called only in window mode, because a headless run takes nothing but quit events
// from the queue.
void internal::AddEventObserver(std::function<void(const SDL_Event&)> fn) {
    S().eventObservers.push_back(std::move(fn));
}

void Engine::NotifySceneUnloading() {
    ForHooks([](EngineHooks& h) {
        if (h.sceneUnloading) h.sceneUnloading();
    });
}
int Engine::ScreenWidth() {
    return RenderSystem::Width();
}
int Engine::ScreenHeight() {
    return RenderSystem::Height();
}

// Reads the renderer's pixels back into a temporary surface, which is freed whether or not the
// read and the save succeed.
bool Engine::SaveScreenshot(const std::string& path) {
    auto& d = internal::GetDevice();
    if (!d.renderer) return false;
    if (!d.drewFrame) RenderSystem::RenderFrame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(d.renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    bool ok =
        SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    // Screenshots are opaque, as the screen is.
    if (ok) {
        auto* px = static_cast<Uint32*>(shot->pixels);
        Uint32 alpha = shot->format->Amask;
        // Rows of a 32-bit surface have no padding, so its pixels can be walked as one run of w *
        // h values.
        for (int i = 0; i < w * h; ++i) px[i] |= alpha;
    }
    // A failed read stops here, before any file is written.
    ok = ok && IMG_SavePNG(shot, path.c_str()) == 0;
    SDL_FreeSurface(shot);
    if (!ok) Log::Error("cannot save screenshot " + path + ": " + SDL_GetError());
    return ok;
}

void Engine::SetWindowMode(bool fullscreen, int width, int height) {
    auto& d = internal::GetDevice();
    if (!d.window) return;
    // Full screen is always at the display's own size; width and height are the window's.
    if (fullscreen)
        window::EnterFullscreen(d.window);
    else
        window::EnterWindowed(d.window, width, height);
}

std::optional<Engine::WindowState> Engine::Window() {
    auto& d = internal::GetDevice();
    if (!d.window) return std::nullopt;
    WindowState w;
    // The desktop full-screen flag contains this bit, so one test covers both kinds of full
    // screen.
    w.fullscreen = (SDL_GetWindowFlags(d.window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_GetWindowSize(d.window, &w.width, &w.height);
    return w;
}

}  // namespace engine
