// One frame of a scene with 100 dynamic bodies in a walled box, each with a sprite, a text label and
// a small behaviour, and the pointer at work.
// BM_FrameLogicPhysics: input, pointer dispatch, fixed steps with physics and contacts, update
// (budget: under 30 us a frame), in two scenes:
//   desk/0      as on the desk: the bodies lie still (asleep) and the pointer carries one of them
//               through the others, pushing them about;
//   bouncing/1  every body flies and bounces off the walls and each other all the time.
// BM_FrameRender: drawing the scene to the 1280x720 off-screen surface with the software renderer
// (budget: under 3 ms).
// Both count heap allocations per frame (allocs/frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/AllocationCount.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Pointer.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

using namespace engine;

namespace {

// Carries its object with the primary button, as desk objects do.
class Carried : public Behaviour {
  public:
    static void Describe(Fields<Carried>&) {}
    void OnDrag(const PointerEventData& e) override {
        transform().SetPosition({e.worldPosition.x, e.worldPosition.y, transform().position().z});
    }
};
CLAIMDESK_COMPONENT(Carried);

// Per-body game logic of the usual size: reads its body, counts its bumps.
class Bumper : public Behaviour {
  public:
    int bumps = 0;
    float speed = 0;
    static void Describe(Fields<Bumper>& f) { f.Field("bumps", &Bumper::bumps); }
    void Awake() override { rb_ = GetComponent<Rigidbody2D>(); }
    void Update() override { speed = rb_ ? rb_->velocity().Length() : 0; }
    void OnCollisionEnter2D(const Collision2D&) override { ++bumps; }

  private:
    Rigidbody2D* rb_ = nullptr;
};
CLAIMDESK_COMPONENT(Bumper);

std::string SceneJson(bool bouncing) {
    std::string s = R"({"name": "Bench", "objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "Background", "position": [0, 0, 10], "components": [{"type": "SpriteRenderer", "sprite": "demo/background"}]},
      {"name": "Floor", "position": [0, -5, 0], "components": [{"type": "BoxCollider2D", "size": [18, 0.4]}]},
      {"name": "Roof", "position": [0, 5, 0], "components": [{"type": "BoxCollider2D", "size": [18, 0.4]}]},
      {"name": "Left", "position": [-8.9, 0, 0], "components": [{"type": "BoxCollider2D", "size": [0.4, 10]}]},
      {"name": "Right", "position": [8.9, 0, 0], "components": [{"type": "BoxCollider2D", "size": [0.4, 10]}]})";
    for (int i = 0; i < 100; ++i) {
        float x = -7.5f + (i % 10) * 1.6f, y = -4 + (i / 10) * 0.85f;
        bool ball = i % 2 == 1;
        std::string material = bouncing ? R"(, "bounciness": 1, "friction": 0})" : "}";
        std::string shape = ball ? R"({"type": "CircleCollider2D", "radius": 0.5)" + material
                                 : R"({"type": "BoxCollider2D", "size": [1, 1])" + material;
        std::string drag = bouncing ? "0" : "4";
        s += R"(, {"name": "Body )" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) + ", " +
             std::to_string(y) + R"(, 0], "scale": [0.6, 0.6], "components": [
              {"type": "Rigidbody2D", "gravityScale": 0, "drag": )" +
             drag + R"(, "angularDrag": )" + drag + "}, " + shape +
             R"(, {"type": "SpriteRenderer", "sprite": ")" + (ball ? "demo/ball" : "demo/crate") +
             R"(", "sortingOrder": 1}, {"type": "Bumper"}, {"type": "Carried"}],
              "children": [{"name": "Label", "position": [0, 0.7, -0.1], "components": [
                {"type": "TextRenderer", "text": "Item )" +
             std::to_string(i) + R"(", "fontSize": 14, "sortingOrder": 2}]}]})";
    }
    return s + "]}";
}

struct BenchScene {
    std::filesystem::path dir;
    bool bouncing;
    BenchScene(bool render, bool bouncing_) : bouncing(bouncing_) {
        Log::SetEnabled(false);
        Assets::SetRoot(CLAIMDESK_ASSET_DIR);
        std::string err;
        Layers::LoadFile(Assets::Path("config/layers.json"), err);
        dir = std::filesystem::temp_directory_path() / "claimdesk-bench-frame";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "Bench.json") << SceneJson(bouncing);
        SceneManager::SetSceneDir(dir.string() + "/");
        EngineConfig cfg;
        cfg.headless = true;
        cfg.renderHeadless = render;
        cfg.width = 1280;
        cfg.height = 720;
        Engine::Init(cfg);
        SceneManager::LoadNow("Bench");
        Physics2D::gravity = {0, 0};
        Random::Seed(7);
        if (bouncing)
            for (Rigidbody2D* rb : GameObject::FindObjectsOfType<Rigidbody2D>())
                rb->SetVelocity({Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f)});
        for (int i = 0; i < 60; ++i) Frame(i);  // settle caches, textures and contacts
    }
    ~BenchScene() {
        Engine::Shutdown();
        SceneManager::SetSceneDir("");
        Physics2D::gravity = {0, -9.81f};
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static void Inject(InputEvent::Type type, Vec2 at) {
        InputEvent e;
        e.type = type;
        e.position = at;
        Input::Inject(e);
    }
    // Bouncing: the pointer sweeps across the box (hit tests, hover changes). Desk: it grabs the body
    // under it and carries it round a loop through the others, dropping it every 4 s.
    void Frame(int64_t n) const {
        if (bouncing) {
            Inject(InputEvent::Type::PointerMove,
                   {static_cast<float>(100 + (n * 13) % 1080), static_cast<float>(120 + (n * 7) % 480)});
        } else {
            if (n % 240 == 0) {
                // Grab the next body where it lies now.
                if (bodies.empty())
                    bodies = GameObject::FindObjectsOfType<Carried>();  // once: not counted per frame
                Vec3 p = bodies[static_cast<size_t>(n / 240) % bodies.size()]->transform().position();
                grab = Camera::main()->WorldToScreenPoint(p);
            }
            float t = static_cast<float>(n % 240) / 240.0f * 6.2831853f;
            Vec2 at{grab.x + 300 * std::sin(t), grab.y + 200 * std::sin(2 * t)};
            at = {std::clamp(at.x, 40.0f, 1240.0f), std::clamp(at.y, 40.0f, 680.0f)};
            Inject(InputEvent::Type::PointerMove, at);
            if (n % 240 == 0) Inject(InputEvent::Type::PointerDown, at);
            if (n % 240 == 239) Inject(InputEvent::Type::PointerUp, at);
        }
        Engine::RunFrame();
        if (Pointer::PressTarget(0)) ++carrying;
    }
    mutable std::vector<Carried*> bodies;
    mutable int carrying = 0;
    mutable Vec2 grab{};
};

void BM_FrameLogicPhysics(benchmark::State& state) {
    BenchScene scene(false, state.range(0) == 1);
    int64_t n = 60;
    long allocs = 0;
    for (auto _ : state) {
        long before = bench_support::AllocationCount();
        scene.Frame(n++);
        allocs += bench_support::AllocationCount() - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    int bumps = 0;
    for (Bumper* b : GameObject::FindObjectsOfType<Bumper>()) bumps += b->bumps;
    int awake = 0;
    for (Rigidbody2D* rb : GameObject::FindObjectsOfType<Rigidbody2D>()) awake += rb->IsSleeping() ? 0 : 1;
    state.counters["bumps/frame"] = benchmark::Counter(bumps, benchmark::Counter::kAvgIterations);
    state.counters["awake_at_end"] = awake;
    state.counters["carrying"] = benchmark::Counter(scene.carrying, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameLogicPhysics)->ArgName("bouncing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FrameRender(benchmark::State& state) {
    BenchScene scene(true, false);
    long allocs = 0;
    for (auto _ : state) {
        long before = bench_support::AllocationCount();
        RenderSystem::RenderFrame();
        allocs += bench_support::AllocationCount() - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["sprites"] = 100;
    state.counters["texts"] = 100;
}
BENCHMARK(BM_FrameRender)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
