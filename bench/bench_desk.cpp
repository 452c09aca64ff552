// A busy desk: 60 items lying on the desk, three on the belt, four barriers at the counter, the
// clock running, and waves of new items driven in by trucks. Measures one whole frame (logic and
// physics, no drawing) and counts heap allocations per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/AllocationCount.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/content/ShippedContent.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Incoming.h"
#include "game/deskday/Item.h"
#include "game/deskday/Timer.h"

namespace {

using engine::Engine;
using engine::GameObject;

// Yields the inside of a JSON array: each entry of templates/items becomes its stem with a folder
// prefix, so a file umbrella.json would give "items/umbrella". Directory iteration order is
// unspecified, so which templates come first, and so which items the desk receives, may differ
// between file systems.
std::string ItemNames() {
    std::string out;
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(CLAIMDESK_ASSET_DIR) + "/templates/items")) {
        if (!out.empty()) out += ", ";
        out += "\"items/" + e.path().stem().string() + "\"";
    }
    return out;
}

// Ties the engine's lifetime to a scope. The engine, scene folders and clock are global state, so
// two of these must not be alive at once; each benchmark builds its own before its timed loop.
class Desk {
  public:
    explicit Desk(float newItemTime) {
        // The process id keeps benchmark processes running at the same time out of each other's
        // scene folder.
        dir_ = std::filesystem::temp_directory_path() / ("claimdesk-bench-desk-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        engine::Assets::SetRoot(CLAIMDESK_ASSET_DIR);
        std::string err;
        engine::Layers::LoadFile(engine::Assets::Path("config/layers.json"), err);
        game::LoadShippedContent(CLAIMDESK_ASSET_DIR);
        engine::SceneManager::SetSceneDir(dir_.string() + "/");
        engine::SceneManager::SetTemplateDir(std::string(CLAIMDESK_ASSET_DIR) + "/templates/");
        engine::EngineConfig cfg;
        cfg.headless = true;
        cfg.seed = 11;
        Engine::Init(cfg);

        std::string barriers, refs;
        for (int i = 0; i < 4; ++i) {
            // Centres fall at -6, -2.3, 1.4 and 5.1; with boxes 3.2 wide that leaves gaps of 0.5.
            float x = -6 + 3.7f * static_cast<float>(i);
            // Every fragment starts with a comma because it is appended after the Managers object.
            barriers +=
                R"(, {"name": "Barrier )" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) +
                R"(, 0.75, 7], "components": [{"type": "BoxCollider2D", "size": [3.2, 0.9]}, {"type": "Barrier", "Item": true}]})";
            // These names must match the barrier objects' names above. They fill an array of their
            // own, so the first one takes no comma.
            refs += std::string(i ? ", " : "") + "\"Barrier " + std::to_string(i) + "\"";
        }
        std::string scene = R"({"name": "BenchDesk", "objects": [
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Clock", "components": [{"type": "Timer"}]},
  {"name": "Desk Edge", "position": [-0.5, -3.35, 14], "components": [{"type": "BoxCollider2D", "size": [18, 0.1]}]},
  {"name": "Conveyor", "position": [-0.5, -4.15, 15], "components": [
     {"type": "BoxCollider2D", "size": [14.6, 1.3], "isTrigger": true},
     {"type": "SkeletonAnimation", "timeScale": 0, "animations": [{"name": "action", "frames": ["desk/belt_0", "desk/belt_1", "desk/belt_2"]}]},
     {"type": "Incoming"}],
   "children": [{"name": "Drop 0", "position": [-4.5, 0.05, -1]}, {"name": "Drop 1", "position": [-0.5, 0.05, -1]},
                {"name": "Drop 2", "position": [3.5, 0.05, -1]}]},
  {"name": "Managers", "components": [{"type": "StatisticManager"}, {"type": "GameManager", "Tutorial": true,
     "TruckObj": "Truck", "Barriers": [)" +
                            refs + R"(],
     "IncomingPoints": ["Conveyor/Drop 0", "Conveyor/Drop 1", "Conveyor/Drop 2"],
     "Categorizer": {"Items": [)" +
                            ItemNames() + R"(]}}]})" + barriers + "]}";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadNow reads it.
        std::ofstream(dir_ / "BenchDesk.json") << scene;
        engine::SceneManager::LoadNow("BenchDesk");
        Engine::RunFrame();

        gm = game::GameManager::Instance;
        gm->SelectedDifficultyGenerator.NewItemTime = newItemTime;
        gm->SelectedDifficultyGenerator.NewDayTime = 100000;
        gm->HumanCount = 4;
        // One flag per barrier, matching the HumanCount of 4.
        gm->IsHumans.assign(4, false);
        // 60 items on the desk in a tight grid: neighbours touch and push each other apart at first.
        int placed = 0;
        for (const engine::Prefab* p : gm->Categorizer.Items) {
            // With fewer than 60 templates the desk simply holds fewer items.
            if (placed == 60) break;
            // Twelve columns, five rows. Item 13 is in column 1, row 1, at x = -6.25, y = -2.1;
            // the integer division below picks the row.
            float x = -7.5f + 1.25f * static_cast<float>(placed % 12);
            float y = -2.7f + 0.6f * static_cast<float>(placed / 12);
            GameObject* go = p->Instantiate({x, y, 14}, static_cast<float>(placed * 17 % 360));
            // These items did not arrive by the belt, so they are entered in the manager's list by
            // hand.
            gm->ItemsOnTable.push_back(go->GetComponent<game::Item>());
            ++placed;
        }
        game::Timer::Instance->Active = true;
        game::Timer::Instance->StartTimer(100000);
        // Let the first wave come in and everything settle (pushed items come to rest and sleep).
        for (int i = 0; i < 1800; ++i) Engine::RunFrame();
    }
    // The engine stops first, while its scene folder still exists. The folders and clock are then
    // reset so that the next benchmark in this process does not inherit them.
    ~Desk() {
        Engine::Shutdown();
        engine::SceneManager::SetSceneDir("");
        engine::SceneManager::SetTemplateDir("");
        engine::Time::Reset();
        std::error_code ec;
        // The error_code overload reports failure without throwing, as a destructor must; a folder
        // left behind is ignored.
        std::filesystem::remove_all(dir_, ec);
    }
    // Not owned; use it only while this desk is alive.
    game::GameManager* gm = nullptr;

  private:
    std::filesystem::path dir_;
};

// Frames between waves: the clock ticks, the belt holds its items, the desk lies still.
void BM_DeskSettledFrame(benchmark::State& state) {
    Desk desk(1e6f);  // the first wave only
    long allocs = 0, frames = 0;
    for (auto _ : state) {
        // The readings enclose RunFrame alone, so allocations by the benchmark loop itself are
        // left out.
        long before = bench_support::AllocationCount();
        Engine::RunFrame();
        allocs += bench_support::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
    int awake = 0;
    auto items = GameObject::FindObjectsOfType<game::Item>();
    // Sampled once, after the last timed frame. Each comparison adds 0 or 1, and an item without a
    // body counts as not awake.
    for (auto* it : items) awake += it->body() && !it->body()->IsSleeping();
    state.counters["items"] = static_cast<double>(items.size());
    state.counters["awake"] = awake;
}
BENCHMARK(BM_DeskSettledFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A wave every 3 clock seconds: the old one is thrown away and three trucks drive new items in.
void BM_DeskWaveFrame(benchmark::State& state) {
    Desk desk(3);
    long allocs = 0, frames = 0;
    for (auto _ : state) {
        long before = bench_support::AllocationCount();
        Engine::RunFrame();
        allocs += bench_support::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
    // Three items make a wave, so an ItemTurn of 12 reads as 4. The counter is not zeroed before
    // timing, so waves from the constructor's settling frames are included.
    state.counters["waves"] = static_cast<double>(desk.gm->ItemTurn) / 3;
}
BENCHMARK(BM_DeskWaveFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
