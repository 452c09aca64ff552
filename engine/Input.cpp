#include "engine/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "engine/Render.h"

namespace engine {
namespace {
struct State {
    std::vector<InputEvent> queue;
    std::unordered_set<KeyCode> held, down, up;
    bool buttons[3] = {false, false, false};
    bool buttonsDown[3] = {false, false, false};
    bool buttonsUp[3] = {false, false, false};
    Vec2 mouse{}, lastMouse{}, delta{};
    float scroll = 0;
    std::string text;
    std::vector<std::function<void(const InputEvent&)>> observers;
    std::vector<std::string> joysticks;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void Input::Inject(const InputEvent& e) { S().queue.push_back(e); }
void Input::AddObserver(std::function<void(const InputEvent&)> fn) { S().observers.push_back(std::move(fn)); }

void Input::Reset() {
    auto obs = std::move(S().observers);
    auto joy = std::move(S().joysticks);
    S() = State{};
    S().observers = std::move(obs);
    S().joysticks = std::move(joy);
}

void Input::BeginFrame() {
    auto& s = S();
    s.down.clear();
    s.up.clear();
    std::fill(std::begin(s.buttonsDown), std::end(s.buttonsDown), false);
    std::fill(std::begin(s.buttonsUp), std::end(s.buttonsUp), false);
    s.scroll = 0;
    s.text.clear();
    s.lastMouse = s.mouse;
    auto events = std::move(s.queue);
    s.queue.clear();
    for (const InputEvent& e : events) {
        for (auto& o : s.observers) o(e);
        switch (e.type) {
            case InputEvent::Type::KeyDown:
                if (!s.held.count(e.key)) s.down.insert(e.key);
                s.held.insert(e.key);
                break;
            case InputEvent::Type::KeyUp:
                if (s.held.erase(e.key)) s.up.insert(e.key);
                break;
            case InputEvent::Type::PointerMove: s.mouse = e.position; break;
            case InputEvent::Type::PointerDown:
                s.mouse = e.position;
                if (e.button >= 0 && e.button < 3) {
                    if (!s.buttons[e.button]) s.buttonsDown[e.button] = true;
                    s.buttons[e.button] = true;
                }
                break;
            case InputEvent::Type::PointerUp:
                s.mouse = e.position;
                if (e.button >= 0 && e.button < 3) {
                    if (s.buttons[e.button]) s.buttonsUp[e.button] = true;
                    s.buttons[e.button] = false;
                }
                break;
            case InputEvent::Type::Scroll: s.scroll += e.scroll; break;
            case InputEvent::Type::Text: s.text += e.text; break;
            case InputEvent::Type::Quit: break;
        }
    }
    s.delta = s.mouse - s.lastMouse;
}

bool Input::GetKey(KeyCode k) { return S().held.count(k) > 0; }
bool Input::GetKeyDown(KeyCode k) { return S().down.count(k) > 0; }
bool Input::GetKeyUp(KeyCode k) { return S().up.count(k) > 0; }
bool Input::AnyKeyDown() {
    auto& s = S();
    return !s.down.empty() || s.buttonsDown[0] || s.buttonsDown[1] || s.buttonsDown[2];
}

KeyCode Input::KeyFromName(const std::string& name) {
    std::string n = name;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    if (n.size() == 1) return static_cast<KeyCode>(n[0]);
    static const std::pair<const char*, KeyCode> kNames[] = {
        {"space", SDLK_SPACE},       {"escape", SDLK_ESCAPE},     {"return", SDLK_RETURN},
        {"enter", SDLK_RETURN},      {"tab", SDLK_TAB},           {"backspace", SDLK_BACKSPACE},
        {"left", SDLK_LEFT},         {"right", SDLK_RIGHT},       {"up", SDLK_UP},
        {"down", SDLK_DOWN},         {"left shift", SDLK_LSHIFT}, {"right shift", SDLK_RSHIFT},
        {"left ctrl", SDLK_LCTRL},   {"right ctrl", SDLK_RCTRL},  {"left alt", SDLK_LALT},
        {"right alt", SDLK_RALT},    {"delete", SDLK_DELETE},     {"f1", SDLK_F1},
        {"f2", SDLK_F2},             {"f3", SDLK_F3},             {"f4", SDLK_F4},
        {"f5", SDLK_F5},             {"f11", SDLK_F11},           {"f12", SDLK_F12}};
    for (auto& [k, v] : kNames)
        if (n == k) return v;
    return 0;
}

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().buttons[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().buttonsDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().buttonsUp[b]; }
Vec2 Input::mousePosition() { return S().mouse; }
Vec2 Input::mouseDelta() { return S().delta; }
float Input::mouseScroll() { return S().scroll; }
const std::string& Input::textThisFrame() { return S().text; }

Vec2 Input::mouseWorldPosition() {
    Camera* cam = Camera::main();
    return cam ? cam->ScreenToWorldPoint(S().mouse).xy() : S().mouse;
}

float Input::GetAxisRaw(const std::string& name) {
    auto key = [](KeyCode k) { return Input::GetKey(k) ? 1.0f : 0.0f; };
    if (name == "Horizontal")
        return std::clamp(key('d') + key(SDLK_RIGHT) - key('a') - key(SDLK_LEFT), -1.0f, 1.0f);
    if (name == "Vertical") return std::clamp(key('w') + key(SDLK_UP) - key('s') - key(SDLK_DOWN), -1.0f, 1.0f);
    // Mouse axes in the usual units: a tenth of the pixels moved, y up.
    if (name == "Mouse X") return S().delta.x * 0.1f;
    if (name == "Mouse Y") return -S().delta.y * 0.1f;
    if (name == "Mouse ScrollWheel") return S().scroll * 0.1f;
    return 0;
}

float Input::GetAxis(const std::string& name) { return GetAxisRaw(name); }

std::vector<std::string> Input::GetJoystickNames() { return S().joysticks; }
void Input::SetJoystickNames(std::vector<std::string> names) { S().joysticks = std::move(names); }

}  // namespace engine
