/*
 * Carries game controller input from SDL into the engine's input state as InputEvents. Once Init
 * has registered OnSdlEvent as an event observer, each SDL event it receives is either handled
 * there or turned by TranslateControllerEvent into events for Input::Inject. The list behind Pads
 * holds the open SDL handles by instance id, from Added until Removed or Shutdown closes them.
 * Losing window focus puts the pads to rest through RestEvents, and regaining it replays what SDL
 * reports as held.
 */
#include "internal/Controllers.h"

#include <SDL.h>

#include <algorithm>

#include "Engine.h"
#include "Log.h"
#include "internal/WindowEvents.h"

namespace engine::internal {

// SDL button and axis numbers are cast straight to the engine's enums, so both must count alike.
// These spot checks and the two totals stop the build if the numbering drifts.
static_assert(static_cast<int>(GamepadButton::South) == SDL_CONTROLLER_BUTTON_A);
static_assert(static_cast<int>(GamepadButton::North) == SDL_CONTROLLER_BUTTON_Y);
static_assert(static_cast<int>(GamepadButton::Select) == SDL_CONTROLLER_BUTTON_BACK);
static_assert(static_cast<int>(GamepadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(GamepadButton::Count) == SDL_CONTROLLER_BUTTON_MAX);
static_assert(static_cast<int>(GamepadAxis::LeftTrigger) == SDL_CONTROLLER_AXIS_TRIGGERLEFT);
static_assert(static_cast<int>(GamepadAxis::Count) == SDL_CONTROLLER_AXIS_MAX);

// The clamp matters at one end: a raw -32768 divides to just under -1. A raw 16384 gives about
// 0.5, or about -0.5 on a Y axis.
float NormalizeControllerAxis(int sdlAxis, int raw) {
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTY:
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return -v;  // SDL counts down as positive; the game counts up
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return std::max(0.0f, v);
        default:
            return v;
    }
}

// An added device falls to the default and yields nothing, because its event carries a device
// index and not the instance id used here; Added handles it.
std::vector<InputEvent> TranslateControllerEvent(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_CONTROLLERDEVICEREMOVED:
            return {InputEvent::MakeControllerRemoved(ev.cdevice.which)};
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (ev.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return {};
            return {InputEvent::MakeControllerButton(ev.cbutton.which,
                                                     static_cast<GamepadButton>(ev.cbutton.button),
                                                     ev.type == SDL_CONTROLLERBUTTONDOWN)};
        case SDL_CONTROLLERAXISMOTION:
            if (ev.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) return {};
            return {InputEvent::MakeControllerAxis(ev.caxis.which, static_cast<GamepadAxis>(ev.caxis.axis),
                                                   NormalizeControllerAxis(ev.caxis.axis, ev.caxis.value))};
        default:
            return {};
    }
}

// Lists only held buttons and axes off zero, so a pad already at rest gives an empty list.
std::vector<InputEvent> RestEvents(const InputState::Pad& pad) {
    std::vector<InputEvent> out;
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        if (pad.held[b])
            out.push_back(InputEvent::MakeControllerButton(pad.id, static_cast<GamepadButton>(b), false));
    for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
        if (pad.axes[a] != 0)
            out.push_back(InputEvent::MakeControllerAxis(pad.id, static_cast<GamepadAxis>(a), 0));
    return out;
}

namespace {

struct OpenPad {
    int id;
    SDL_GameController* controller;
};

std::vector<OpenPad>& Pads() {
    static std::vector<OpenPad> pads;
    return pads;
}

GamepadKind KindOf(SDL_GameController* gc) {
    switch (SDL_GameControllerGetType(gc)) {
        case SDL_CONTROLLER_TYPE_XBOX360:
        case SDL_CONTROLLER_TYPE_XBOXONE:
            return GamepadKind::Xbox;
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5:
            return GamepadKind::PlayStation;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
            return GamepadKind::Nintendo;
        default:
            return GamepadKind::Other;
    }
}

// The device index serves only to open the pad; the instance id read from the handle is what later
// events and the Pads list use.
void Added(int deviceIndex) {
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::Warning(std::string("cannot open a game controller: ") + SDL_GetError());
        return;
    }
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    // SDL announces pads present at start-up once more when they are opened elsewhere; open each once.
    auto& pads = Pads();
    if (std::any_of(pads.begin(), pads.end(), [&](const OpenPad& p) { return p.id == id; })) {
        // Opening a pad that is already open adds a reference to the same handle, so this close
        // drops only the extra one.
        SDL_GameControllerClose(gc);
        return;
    }
    pads.push_back({id, gc});
    const char* name = SDL_GameControllerName(gc);
    std::string shown = name && *name ? name : "Game controller";
    Log::Info("game controller connected: " + shown);
    Input::Inject(InputEvent::MakeControllerAdded(id, shown, KindOf(gc)));
}

// Closes the handle only; the input state learns of the removal from the event OnSdlEvent injects
// afterwards. An unknown id is ignored.
void Removed(int id) {
    auto& pads = Pads();
    auto it = std::find_if(pads.begin(), pads.end(), [&](const OpenPad& p) { return p.id == id; });
    if (it == pads.end()) return;
    SDL_GameControllerClose(it->controller);
    pads.erase(it);
    Log::Info("game controller disconnected");
}

// Back in focus: what the pads hold now, as events, so the game sees the same state SDL does.
void Resync() {
    for (const OpenPad& p : Pads()) {
        const InputState::Pad* known = Input::State().FindPad(p.id);
        if (!known) continue;
        // Only pressed buttons and moved axes are sent, never releases: this relies on the focus
        // loss having put the pad to rest.
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            if (SDL_GameControllerGetButton(p.controller, static_cast<SDL_GameControllerButton>(b)))
                Input::Inject(InputEvent::MakeControllerButton(p.id, static_cast<GamepadButton>(b), true));
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
            int raw = SDL_GameControllerGetAxis(p.controller, static_cast<SDL_GameControllerAxis>(a));
            float v = NormalizeControllerAxis(a, raw);
            if (v != 0) Input::Inject(InputEvent::MakeControllerAxis(p.id, static_cast<GamepadAxis>(a), v));
        }
    }
}

void OnSdlEvent(const SDL_Event& ev) {
    // Without these releases, a button let go while another window has focus could stay held in
    // the game.
    if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        for (const auto& pad : Input::State().pads())
            for (const InputEvent& e : RestEvents(pad)) Input::Inject(e);
        return;
    }
    if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        Resync();
        return;
    }
    if (ev.type == SDL_CONTROLLERDEVICEADDED) {
        Added(ev.cdevice.which);
        return;
    }
    // No return here: the same event goes on to be translated, so the input state drops the pad
    // too.
    if (ev.type == SDL_CONTROLLERDEVICEREMOVED) Removed(ev.cdevice.which);
    for (const InputEvent& e : TranslateControllerEvent(ev)) Input::Inject(e);
}

void Init() {
    // Headless runs register no observer, so no pad is opened and Shutdown finds an empty list.
    if (Engine::Headless()) return;
    SDL_GameControllerEventState(SDL_ENABLE);
    internal::AddEventObserver(OnSdlEvent);
}

void Shutdown() {
    for (auto& p : Pads()) SDL_GameControllerClose(p.controller);
    Pads().clear();
}

// Initialising this constant registers the module during static initialisation; the comma
// expression merely supplies a value to store.
const bool kRegistered = (Engine::RegisterModule({"controllers", 5, Init, Shutdown}), true);

}  // namespace
}  // namespace engine::internal
