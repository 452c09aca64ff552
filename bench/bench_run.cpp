// Whole runs: the bot plays from the main menu into the desk day, headless, for a fixed number of
// frames. Reported as frames per second and as a multiple of real time (60 frames a second).
// BM_AutoplayRun/0/3000  logic only (no drawing);
// BM_AutoplayRun/1/600   with off-screen rendering of every frame at 1280x720.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/App.h"
#include "app/autoplay/Bot.h"
#include "engine/Audio.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "game/content/ShippedContent.h"

namespace {

void BM_AutoplayRun(benchmark::State& state) {
    const bool render = state.range(0) != 0;
    const int kFrames = static_cast<int>(state.range(1));
    engine::Log::SetEnabled(false);
    std::string err;
    if (!app::PrepareEngineData(CLAIMDESK_ASSET_DIR, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    game::LoadShippedContent(CLAIMDESK_ASSET_DIR);
    auto dir = std::filesystem::temp_directory_path() / "claimdesk-bench-run";
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        engine::DataFolder::Override(dir.string());
        engine::EngineConfig cfg;
        cfg.headless = true;
        cfg.renderHeadless = render;
        cfg.seed = 7;
        if (!engine::Engine::Init(cfg)) {
            state.SkipWithError("engine did not start");
            return;
        }
        engine::Audio::Init(true);
        engine::Audio::InstallFrameHook();
        engine::SceneManager::LoadNow("MainMenu");
        app::Bot::Get().Start(2);
        state.ResumeTiming();
        for (int i = 0; i < kFrames && !engine::Engine::QuitRequested(); ++i) engine::Engine::RunFrame();
        frames += kFrames;
        state.PauseTiming();
        app::Bot::Get().Stop();
        engine::Audio::Shutdown();
        engine::Engine::Shutdown();
        state.ResumeTiming();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
    std::filesystem::remove_all(dir);
}
// 3000 frames are 50 s of play: the menu, the desk's start and the first waves.
BENCHMARK(BM_AutoplayRun)->Args({0, 3000})->Args({1, 600})->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
