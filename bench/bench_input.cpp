// The input phase of one frame in an empty headless engine: applying the frame's events and evaluating the
// action set (three maps, 30 actions, composites on the keyboard) against them.
//   BM_InputFrame/0   no actions enabled: event application alone
//   BM_InputFrame/1   the whole action set enabled
//   BM_InputFrame/2   the whole action set enabled, a quiet frame: one pointer move
// Frames 0 and 1 carry what a busy desk frame does: four pointer moves, a button edge and a key press or
// release.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/InputActions.h"
#include "engine/Keys.h"
#include "engine/Log.h"

using namespace engine;

namespace {

std::string Description() {
    std::string actions;
    auto add = [&](const std::string& a) { actions += (actions.empty() ? "" : ",") + a; };
    add(R"({"name": "Navigate", "type": "PassThrough", "bindings": [
        {"composite": "2DVector", "parts": {"up": ["<Keyboard>/w", "<Keyboard>/upArrow"],
          "down": ["<Keyboard>/s", "<Keyboard>/downArrow"], "left": ["<Keyboard>/a", "<Keyboard>/leftArrow"],
          "right": ["<Keyboard>/d", "<Keyboard>/rightArrow"]}}, "<Gamepad>/dpad", "<Gamepad>/leftStick"]})");
    add(R"({"name": "Point", "type": "PassThrough", "bindings": ["<Mouse>/position", "<Touchscreen>/touch*/position"]})");
    add(R"({"name": "Click", "type": "PassThrough", "bindings": ["<Mouse>/leftButton"]})");
    add(R"({"name": "ScrollWheel", "type": "PassThrough", "bindings": ["<Mouse>/scroll"]})");
    add(R"({"name": "Cancel", "type": "Button", "bindings": ["*/{Cancel}"]})");
    add(R"({"name": "Submit", "type": "Button", "bindings": ["*/{Submit}"]})");
    for (const char* k : {"SpeedUp", "SpeedDown", "SpeedZero", "Test"})
        add(std::string(R"({"name": ")") + k +
            R"(", "type": "Button", "bindings": [{"composite": "OneModifier",
            "parts": {"modifier": "<Keyboard>/shift", "binding": "<Keyboard>/0"}}]})");
    const char* keys = "bcefgijklmnopqrtuvxyz";
    for (int i = 0; keys[i]; ++i)
        add(std::string(R"({"name": "Key)") + keys[i] + R"(", "type": "Button", "bindings": ["<Keyboard>/)" +
            keys[i] + R"(", "<Gamepad>/buttonNorth"]})");
    return R"({"maps": [{"name": "UI", "actions": [)" + actions + "]}]}";
}

void BM_InputFrame(benchmark::State& state) {
    Log::SetEnabled(false);
    EngineConfig cfg;
    cfg.headless = true;
    Engine::Init(cfg);
    auto asset = InputActionAsset::FromJson(Description(), "bench");
    if (state.range(0)) asset->Enable();
    int frame = 0;
    bool quiet = state.range(0) == 2;
    for (auto _ : state) {
        ++frame;
        if (quiet) {
            Input::Inject(InputEvent::MakePointer(InputEvent::Type::PointerMove, {100.0f + frame % 50, 200}));
            Engine::RunFrame();
            continue;
        }
        for (int i = 0; i < 4; ++i)
            Input::Inject(
                InputEvent::MakePointer(InputEvent::Type::PointerMove, {100.0f + frame % 50 + i, 200}));
        Input::Inject(InputEvent::MakePointer(
            frame % 2 ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, {120, 200}));
        // Shift down, 0 down, 0 up, Shift up: the composites start, perform and cancel.
        static const std::pair<KeyCode, bool> kKeys[] = {
            {engine::Key::LeftShift, true}, {'0', true}, {'0', false}, {engine::Key::LeftShift, false}};
        Input::Inject(InputEvent::MakeKey(kKeys[frame % 4].first, kKeys[frame % 4].second));
        Engine::RunFrame();
    }
    state.SetItemsProcessed(state.iterations());
    asset.reset();
    Engine::Shutdown();
}
BENCHMARK(BM_InputFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
