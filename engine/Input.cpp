/*
 * Turns injected events into input state that is polled during a frame. Input::Inject appends to a
 * queue; BeginFrame clears the last frame's edges, swaps the queue in, shows each event to the
 * observers and then folds it into the live InputState through Apply. The polling functions read
 * that live state, so BeginFrame has to run before a frame's logic asks anything. PrimaryTouch
 * stands apart: it reduces several fingers to one mouse-like pointer and returns events for its
 * caller to pass on. The shared State has no lock, so its users belong on one thread.
 */
#include "Input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Engine.h"
#include "Render.h"

namespace engine {

// --- events ---

InputEvent InputEvent::MakeKey(KeyCode k, bool down) {
    // Each of these factories fills in just the fields that Apply reads for its event type.
    InputEvent e;
    e.type = down ? Type::KeyDown : Type::KeyUp;
    e.key = k;
    return e;
}
InputEvent InputEvent::MakePointer(Type t, Vec2 screen, int button) {
    InputEvent e;
    e.type = t;
    e.position = screen;
    e.button = button;
    return e;
}
InputEvent InputEvent::MakeScroll(float steps, float stepsX) {
    InputEvent e;
    e.type = Type::Scroll;
    // Vertical steps travel in scroll and horizontal ones in scrollX; Apply adds them to scroll_.y
    // and scroll_.x.
    e.scroll = steps;
    e.scrollX = stepsX;
    return e;
}
InputEvent InputEvent::MakeFocus(bool gained) {
    InputEvent e;
    e.type = gained ? Type::FocusGained : Type::FocusLost;
    return e;
}
InputEvent InputEvent::MakeText(std::string text) {
    InputEvent e;
    e.type = Type::Text;
    e.text = std::move(text);
    return e;
}
InputEvent InputEvent::MakeControllerAdded(int device, std::string name, GamepadKind kind) {
    InputEvent e;
    e.type = Type::ControllerAdded;
    e.device = device;
    e.text = std::move(name);
    e.kind = kind;
    return e;
}
InputEvent InputEvent::MakeControllerRemoved(int device) {
    InputEvent e;
    e.type = Type::ControllerRemoved;
    e.device = device;
    return e;
}
InputEvent InputEvent::MakeControllerButton(int device, GamepadButton b, bool down) {
    InputEvent e;
    e.type = down ? Type::ControllerButtonDown : Type::ControllerButtonUp;
    e.device = device;
    // Mouse and pad buttons share this field; the event type decides which arrays it indexes.
    e.button = static_cast<int>(b);
    return e;
}
InputEvent InputEvent::MakeControllerAxis(int device, GamepadAxis a, float value) {
    InputEvent e;
    e.type = Type::ControllerAxis;
    e.device = device;
    e.axis = static_cast<int>(a);
    e.value = value;
    return e;
}

// --- state ---

void InputState::NewFrame() {
    // Drops what lasts a single frame: edges, movement, scroll, text and focus changes. Held keys,
    // buttons, axes and the pointer position stay, so a key kept down still reads as held without
    // a new event.
    down_.clear();
    up_.clear();
    std::fill(std::begin(buttonsDown_), std::end(buttonsDown_), false);
    std::fill(std::begin(buttonsUp_), std::end(buttonsUp_), false);
    for (Pad& p : pads_) {
        std::fill(std::begin(p.down), std::end(p.down), false);
        std::fill(std::begin(p.up), std::end(p.up), false);
    }
    delta_ = {};
    scroll_ = {};
    text_.clear();
    focusLost_ = focusGained_ = false;
}

void InputState::ReleaseAll() {
    // The pads are moved out first because the assignment below wipes the whole state. Connected
    // devices and window focus are not presses, so they outlive the release.
    auto pads = std::move(pads_);
    bool focused = focused_;
    *this = InputState{};
    focused_ = focused;
    for (Pad& p : pads) {
        // Carrying over only id, name and kind returns buttons and axes to their initial values.
        // No up edges are produced, so code waiting for a release does not see one.
        Pad fresh;
        fresh.id = p.id;
        fresh.name = std::move(p.name);
        fresh.kind = p.kind;
        pads_.push_back(std::move(fresh));
    }
}

const InputState::Pad* InputState::FindPad(int id) const {
    // The result points into pads_, so it is good only until a pad is added or removed.
    for (const Pad& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

bool InputState::AnyKeyDown() const {
    // Mouse and pad buttons count as keys here; stick and trigger movement does not.
    if (!down_.empty() || buttonsDown_[0] || buttonsDown_[1] || buttonsDown_[2]) return true;
    for (const Pad& p : pads_)
        if (std::any_of(std::begin(p.down), std::end(p.down), [](bool b) { return b; })) return true;
    return false;
}

uint64_t InputState::KeyPressOrder(KeyCode k) const {
    // Gives 0 for a key with no recorded press. The entry stays after release, and the counter is
    // shared with mouse and pad buttons, so orders can be compared across devices.
    auto it = keyOrder_.find(k);
    return it == keyOrder_.end() ? 0 : it->second;
}

void InputState::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    // Edges follow the order of events: a press and a release in one frame both count, and the
    // held state ends as the last event left it.
    switch (e.type) {
        case T::KeyDown:
            // The insert fails for a key already held, so a repeated KeyDown makes no new edge and
            // keeps the original press order.
            if (held_.insert(e.key).second) {
                down_.insert(e.key);
                keyOrder_[e.key] = ++pressCounter_;
            }
            break;
        case T::KeyUp:
            // A release without a matching held key, such as one arriving after ReleaseAll, gives
            // no up edge.
            if (held_.erase(e.key)) up_.insert(e.key);
            break;
        case T::PointerMove:
            // Movement adds up over the frame: from (10, 10), moves to (14, 10) and (14, 13) leave
            // a delta of (4, 3).
            delta_ += e.position - pointer_;
            pointer_ = e.position;
            break;
        case T::PointerDown:
        case T::PointerUp: {
            // Button events carry a position too, so the pointer is brought there before the press
            // is recorded. After a move to the same spot this adds zero.
            delta_ += e.position - pointer_;
            pointer_ = e.position;
            // Three buttons are tracked. A press of another one still moves the pointer but leaves
            // no edge.
            if (e.button < 0 || e.button >= 3) break;
            bool down = e.type == T::PointerDown;
            // A second press without a release keeps the first press's position and order.
            if (down && !buttons_[e.button]) {
                buttonsDown_[e.button] = true;
                buttonOrder_[e.button] = ++pressCounter_;
                pressAt_[e.button] = e.position;
            }
            // Must be tested before the next line overwrites the held flag, or no release would be
            // noticed.
            if (!down && buttons_[e.button]) buttonsUp_[e.button] = true;
            buttons_[e.button] = down;
            break;
        }
        case T::Scroll:
            // A NaN or infinity would spoil the sum for the rest of the frame.
            if (std::isfinite(e.scroll)) scroll_.y += e.scroll;
            if (std::isfinite(e.scrollX)) scroll_.x += e.scrollX;
            break;
        case T::Text:
            text_ += e.text;
            break;
        case T::Quit:
            break;
        case T::FocusLost:
            // The edge needs a real change of focus. Losing and regaining it in one frame sets
            // both edges and ends focused.
            if (focused_) focusLost_ = true;
            focused_ = false;
            break;
        case T::FocusGained:
            if (!focused_) focusGained_ = true;
            focused_ = true;
            break;
        case T::ControllerAdded: {
            // A repeated announcement of a connected pad renames it and starts it afresh.
            auto it =
                std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == e.device; });
            Pad fresh;
            fresh.id = e.device;
            fresh.name = e.text;
            fresh.kind = e.kind;
            if (it != pads_.end())
                *it = std::move(fresh);
            else
                pads_.push_back(std::move(fresh));
            break;
        }
        case T::ControllerRemoved:
            // The pad goes with its held buttons, and no up edges are reported for them.
            std::erase_if(pads_, [&](const Pad& p) { return p.id == e.device; });
            break;
        case T::ControllerButtonDown:
        case T::ControllerButtonUp: {
            auto it =
                std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == e.device; });
            // Events for an unannounced pad are dropped, so ControllerAdded has to come first. The
            // range check guards the array indexing below.
            if (it == pads_.end() || e.button < 0 || e.button >= static_cast<int>(GamepadButton::Count))
                break;
            bool down = e.type == T::ControllerButtonDown;
            if (down && !it->held[e.button]) {
                it->down[e.button] = true;
                it->pressOrder[e.button] = ++pressCounter_;
            }
            if (!down && it->held[e.button]) it->up[e.button] = true;
            it->held[e.button] = down;
            break;
        }
        case T::ControllerAxis: {
            auto it =
                std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == e.device; });
            if (it == pads_.end() || e.axis < 0 || e.axis >= static_cast<int>(GamepadAxis::Count)) break;
            // std::clamp lets NaN through, so such values are dropped and the axis keeps its last
            // reading.
            if (!std::isfinite(e.value)) break;
            // Relies on the enum placing the triggers last, from LeftTrigger on. A value of -0.5
            // becomes 0 on a trigger but stays -0.5 on a stick.
            bool trigger = e.axis >= static_cast<int>(GamepadAxis::LeftTrigger);
            it->axes[e.axis] = std::clamp(e.value, trigger ? 0.0f : -1.0f, 1.0f);
            break;
        }
    }
}

// --- touches ---

std::vector<InputEvent> PrimaryTouch::Map(int64_t finger, InputEvent::Type type, Vec2 screen) {
    using T = InputEvent::Type;
    // True for the finger that owns the pointer, worked out before the cases below change active_.
    bool primary = active_ && finger == finger_;
    switch (type) {
        case T::PointerDown:
            // Later fingers are ignored and do not inherit the pointer. If finger 7 lands, then 9,
            // and 7 lifts, moves of 9 still give nothing; the next finger to land takes over.
            if (active_) return {};
            active_ = true;
            finger_ = finger;
            // The pointer jumps to the finger before pressing, as a mouse would have moved there.
            return {InputEvent::MakePointer(T::PointerMove, screen),
                    InputEvent::MakePointer(T::PointerDown, screen)};
        case T::PointerMove:
            if (!primary) return {};
            return {InputEvent::MakePointer(T::PointerMove, screen)};
        case T::PointerUp:
            if (!primary) return {};
            // finger_ may keep its old value, since it is compared only while active_ is set.
            active_ = false;
            return {InputEvent::MakePointer(T::PointerMove, screen),
                    InputEvent::MakePointer(T::PointerUp, screen)};
        default:
            return {};
    }
}

// --- the live stream ---

namespace {
struct Observer {
    int id;
    std::function<void(const InputEvent&)> fn;
};
// queue gathers events for the next frame while applied holds the current frame's. live follows
// each event as it is applied; frameStart is the state before the first of them.
struct State {
    std::vector<InputEvent> queue;
    std::vector<InputEvent> applied;
    InputState live, frameStart;
    std::vector<Observer> observers;
    int nextObserverId = 1;
    uint64_t resets = 0;
};
// Built on first use, so it is ready even when another file's static initialiser calls in.
State& S() {
    static State s;
    return s;
}
}  // namespace

void Input::Inject(const InputEvent& e) {
    // Has no effect on the polled state until the next BeginFrame.
    S().queue.push_back(e);
}

int Input::AddObserver(std::function<void(const InputEvent&)> fn) {
    // Ids count upward and are not reused, so a stale id cannot remove a later observer.
    int id = S().nextObserverId++;
    S().observers.push_back({id, std::move(fn)});
    return id;
}
void Input::RemoveObserver(int id) {
    std::erase_if(S().observers, [id](const Observer& o) { return o.id == id; });
}

void Input::Reset() {
    auto& s = S();
    // A caller can compare ResetCount values to notice that input was dropped in between.
    ++s.resets;
    s.queue.clear();
    s.applied.clear();
    // Pads and focus survive this reset, unlike ResetAll, which discards them as well. Observers
    // stay registered through both.
    s.live.ReleaseAll();
    s.frameStart = s.live;
}

void Input::ResetAll() {
    auto& s = S();
    ++s.resets;
    s.queue.clear();
    s.applied.clear();
    s.live = InputState{};
    s.frameStart = InputState{};
}

// Each engine session starts with no devices; the controller layer announces the real ones.
static const bool kInputModule =
    (Engine::RegisterModule({"input", 0, Input::ResetAll, Input::ResetAll}), true);

void Input::BeginFrame() {
    auto& s = S();
    // Edges are cleared before the snapshot, so frameStart holds what was still down but no edges.
    // Barring a reset, applying this frame's events to it in order leads to the live state.
    s.live.NewFrame();
    s.frameStart = s.live;
    // Swapped, not moved: both buffers stay, so a frame's events need no allocation.
    s.applied.swap(s.queue);
    // After the swap this buffer holds the previous frame's events, which must go before new ones
    // are added.
    s.queue.clear();
    // Observers may inject; those events wait for the next frame.
    for (size_t i = 0; i < s.applied.size(); ++i) {
        // Copied because an observer may call Reset, which clears applied and would leave a
        // reference dangling. The loop then ends, as it reads the size afresh on each pass.
        const InputEvent e = s.applied[i];
        for (size_t o = 0; o < s.observers.size(); ++o) {
            // Copied so that an observer may add or remove observers, itself included, without
            // destroying the function being run.
            auto fn = s.observers[o].fn;
            fn(e);
        }
        // Applied after the observers, so one that polls the state sees it as it was before this
        // event.
        s.live.Apply(e);
        if (e.type == InputEvent::Type::Quit) Engine::RequestQuit();
    }
}

uint64_t Input::ResetCount() {
    return S().resets;
}
const InputState& Input::State() {
    return S().live;
}
const InputState& Input::FrameStartState() {
    return S().frameStart;
}
const std::vector<InputEvent>& Input::EventsThisFrame() {
    // The next BeginFrame or a reset replaces the contents, so copy events that must be kept
    // longer.
    return S().applied;
}

bool Input::GetKey(KeyCode k) {
    return S().live.Key(k);
}
bool Input::GetKeyDown(KeyCode k) {
    return S().live.KeyDown(k);
}
bool Input::GetKeyUp(KeyCode k) {
    return S().live.KeyUp(k);
}
bool Input::AnyKeyDown() {
    return S().live.AnyKeyDown();
}
bool Input::HasFocus() {
    return S().live.focused();
}
bool Input::FocusLostThisFrame() {
    return S().live.focusLost();
}
bool Input::FocusGainedThisFrame() {
    return S().live.focusGained();
}

KeyCode Input::KeyFromName(const std::string& name) {
    std::string n = name;
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    // SDL key codes for printable ASCII keys equal the unshifted character, so "A" becomes 'a' and
    // needs no table entry.
    if (n.size() == 1) return static_cast<KeyCode>(n[0]);
    static const std::pair<const char*, KeyCode> kNames[] = {{"space", SDLK_SPACE},
                                                             {"escape", SDLK_ESCAPE},
                                                             {"return", SDLK_RETURN},
                                                             {"enter", SDLK_RETURN},
                                                             {"tab", SDLK_TAB},
                                                             {"backspace", SDLK_BACKSPACE},
                                                             {"left", SDLK_LEFT},
                                                             {"right", SDLK_RIGHT},
                                                             {"up", SDLK_UP},
                                                             {"down", SDLK_DOWN},
                                                             {"left shift", SDLK_LSHIFT},
                                                             {"right shift", SDLK_RSHIFT},
                                                             {"left ctrl", SDLK_LCTRL},
                                                             {"right ctrl", SDLK_RCTRL},
                                                             {"left alt", SDLK_LALT},
                                                             {"right alt", SDLK_RALT},
                                                             {"delete", SDLK_DELETE},
                                                             {"f1", SDLK_F1},
                                                             {"f2", SDLK_F2},
                                                             {"f3", SDLK_F3},
                                                             {"f4", SDLK_F4},
                                                             {"f5", SDLK_F5},
                                                             {"f6", SDLK_F6},
                                                             {"f7", SDLK_F7},
                                                             {"f8", SDLK_F8},
                                                             {"f9", SDLK_F9},
                                                             {"f10", SDLK_F10},
                                                             {"f11", SDLK_F11},
                                                             {"f12", SDLK_F12},
                                                             {"home", SDLK_HOME},
                                                             {"end", SDLK_END},
                                                             {"page up", SDLK_PAGEUP},
                                                             {"page down", SDLK_PAGEDOWN},
                                                             {"insert", SDLK_INSERT}};
    for (auto& [k, v] : kNames)
        if (n == k) return v;
    // Zero is SDL's unknown key, so a misspelt name yields a code that matches no real key.
    return 0;
}

bool Input::GetMouseButton(int b) {
    return S().live.Button(b);
}
bool Input::GetMouseButtonDown(int b) {
    return S().live.ButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
    return S().live.ButtonUp(b);
}
Vec2 Input::mousePosition() {
    return S().live.pointer();
}
Vec2 Input::mousePressPosition(int b) {
    return S().live.PressPosition(b);
}
Vec2 Input::mouseDelta() {
    return S().live.delta();
}
float Input::mouseScroll() {
    return S().live.scroll().y;
}
Vec2 Input::mouseScrollDelta() {
    return S().live.scroll();
}
const std::string& Input::textThisFrame() {
    return S().live.text();
}

Vec2 Input::mouseWorldPosition() {
    Camera* cam = Camera::main();
    Vec2 p = S().live.pointer();
    // Without a main camera the screen position is returned unconverted.
    return cam ? cam->ScreenToWorldPoint(p).xy() : p;
}

float Input::GetAxisRaw(const std::string& name) {
    auto key = [](KeyCode k) { return Input::GetKey(k) ? 1.0f : 0.0f; };
    // Opposite keys cancel and doubled ones are clamped: D with Right gives 2, cut to 1, while D
    // with Left gives 0.
    if (name == "Horizontal")
        return std::clamp(key('d') + key(SDLK_RIGHT) - key('a') - key(SDLK_LEFT), -1.0f, 1.0f);
    if (name == "Vertical")
        return std::clamp(key('w') + key(SDLK_UP) - key('s') - key(SDLK_DOWN), -1.0f, 1.0f);
    // Mouse axes in the usual units: a tenth of the pixels moved, y up.
    if (name == "Mouse X") return S().live.delta().x * 0.1f;
    if (name == "Mouse Y") return -S().live.delta().y * 0.1f;
    if (name == "Mouse ScrollWheel") return S().live.scroll().y * 0.1f;
    return 0;
}

float Input::GetAxis(const std::string& name) {
    // No smoothing is applied, so key axes jump straight between -1, 0 and 1.
    return GetAxisRaw(name);
}

std::vector<std::string> Input::GetJoystickNames() {
    std::vector<std::string> names;
    for (const auto& p : S().live.pads()) names.push_back(p.name);
    return names;
}

void Input::SetJoystickNames(std::vector<std::string> names) {
    // Ids above any SDL instance id a session reaches, so they never collide with real pads.
    static int nextId = 1 << 24;
    // The swap goes through the event queue, so GetJoystickNames shows the new list after the next
    // BeginFrame. Removals are queued ahead of additions. Inject touches only the queue, which
    // keeps this loop over the pads valid.
    for (const auto& p : S().live.pads()) Inject(InputEvent::MakeControllerRemoved(p.id));
    for (auto& n : names) Inject(InputEvent::MakeControllerAdded(nextId++, std::move(n)));
}

namespace {
template <class Fn>
bool AnyPad(int device, Fn fn) {
    // A negative device asks all pads and stops at the first match; otherwise only the pad with
    // that id counts.
    for (const auto& p : S().live.pads())
        if ((device < 0 || p.id == device) && fn(p)) return true;
    return false;
}
int Index(GamepadButton b) {
    return static_cast<int>(b);
}
bool ValidButton(GamepadButton b) {
    // The value indexes fixed arrays, so the callers test this first and rely on && to skip the
    // lookup.
    return Index(b) >= 0 && Index(b) < Index(GamepadButton::Count);
}
}  // namespace

bool Input::GetGamepadButton(GamepadButton b, int device) {
    return ValidButton(b) && AnyPad(device, [&](const InputState::Pad& p) { return p.held[Index(b)]; });
}
bool Input::GetGamepadButtonDown(GamepadButton b, int device) {
    return ValidButton(b) && AnyPad(device, [&](const InputState::Pad& p) { return p.down[Index(b)]; });
}
bool Input::GetGamepadButtonUp(GamepadButton b, int device) {
    return ValidButton(b) && AnyPad(device, [&](const InputState::Pad& p) { return p.up[Index(b)]; });
}

float Input::GetGamepadAxis(GamepadAxis a, int device) {
    int i = static_cast<int>(a);
    if (i < 0 || i >= static_cast<int>(GamepadAxis::Count)) return 0;
    // The strongest deflection wins and keeps its sign: readings of 0.5 and -0.8 give -0.8. On a
    // tie the earlier pad is kept, and with no matching pad the result is 0.
    float best = 0;
    for (const auto& p : S().live.pads())
        if ((device < 0 || p.id == device) && std::fabs(p.axes[i]) > std::fabs(best)) best = p.axes[i];
    return best;
}

}  // namespace engine
