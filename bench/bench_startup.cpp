// The game program itself, each run a fresh process started from this one:
// BM_Version               the process alone (--version): the floor every start stands on.
// BM_Startup/mode:0|1|2    from launch until the first frame of the main menu is done and the
//                          process has exited (--frames 1): headless without drawing, in a window,
//                          headless drawing off-screen. An upper bound of the start-up.
//                          Window runs need a display (Xvfb); they are skipped without one.
// BM_WindowFrame           the bot plays in a window with --timedemo: a whole drawn frame's wall time.
// BM_AutoplayDay/render:0|1  the bot plays one whole day from the main menu, headless, without drawing
//                          or drawing every frame off-screen; x_realtime is the day's frames at 60 a
//                          second over its wall time, from the run report.
// BM_WindowRun             the bot plays 20 s in a window, for the window's peak memory.
// Every run reports peak_rss_mb: the child's peak resident memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The program sits beside its staged assets folder.
const std::string kProgram = (fs::path(CLAIMDESK_ASSET_DIR).parent_path() / "claimdesk").string();

struct Outcome {
    int status = -1;
    double seconds = 0;
    double peakMb = 0;
};

Outcome RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string prog = kProgram;
    argv.push_back(prog.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    Outcome o;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, prog.c_str(), &fa, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage ru{};
        if (wait4(pid, &status, 0, &ru) == pid) {
            o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            o.peakMb = ru.ru_maxrss / 1024.0;  // kilobytes on Linux
        }
    }
    posix_spawn_file_actions_destroy(&fa);
    return o;
}

struct DataDir {
    fs::path path = fs::temp_directory_path() / ("claimdesk-bench-startup-" + std::to_string(getpid()));
    DataDir() { fs::remove_all(path); }
    ~DataDir() { fs::remove_all(path); }
};

bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// Times each run of the program with these arguments; the median and the peak memory as counters.
void TimeRuns(benchmark::State& state, const std::vector<std::string>& args) {
    // The first start makes the data folder; the measured ones start as a player's second day does.
    if (RunProgram(args).status != 0) return state.SkipWithError("the game did not start");
    double peak = 0;
    std::vector<double> times;
    for (auto _ : state) {
        Outcome o = RunProgram(args);
        if (o.status != 0) return state.SkipWithError("the game failed");
        state.SetIterationTime(o.seconds);
        times.push_back(o.seconds * 1000);
        peak = std::max(peak, o.peakMb);
    }
    // The median: one start delayed by another program on the machine says little.
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["peak_rss_mb"] = peak;
}

void BM_Version(benchmark::State& state) {
    TimeRuns(state, {"--version"});
}
BENCHMARK(BM_Version)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_Startup(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    if (mode == 1 && !HaveDisplay()) return state.SkipWithError("no display (run under xvfb-run)");
    DataDir dir;
    std::vector<std::string> args = {"--frames", "1", "--seed", "1", "--data-dir", dir.path.string()};
    if (mode == 1)
        args.push_back("--windowed");
    else
        args.push_back("--headless");
    if (mode == 2) args.push_back("--render");
    TimeRuns(state, args);
}
BENCHMARK(BM_Startup)
    ->ArgName("mode")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

// The bot plays its first day, difficulty 2, seed 7, with these extra arguments; each iteration's
// time is the day's wall time from the report, whose frames and wall time land as counters.
void PlayDay(benchmark::State& state, const std::vector<std::string>& extra) {
    DataDir dir;
    const std::string report = (dir.path / "report.json").string();
    for (auto _ : state) {
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        std::vector<std::string> args = {"--autoplay",
                                         "--difficulty",
                                         "2",
                                         "--days",
                                         "1",
                                         "--seed",
                                         "7",
                                         "--report",
                                         report,
                                         "--data-dir",
                                         (dir.path / "data").string()};
        args.insert(args.end(), {"--frames", "60000"});  // a bot that got stuck still ends
        args.insert(args.end(), extra.begin(), extra.end());
        Outcome o = RunProgram(args);
        if (o.status != 0) return state.SkipWithError("the run failed");
        std::ifstream in(report);
        auto j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_object() || !j["days"].is_array() || j["days"].empty())
            return state.SkipWithError("no report");
        const auto& day = j["days"][0];
        double frames = day.value("frames", 0.0), wallMs = day.value("wall_ms", 0.0);
        state.SetIterationTime(wallMs / 1000.0);
        state.counters["frames"] = frames;
        state.counters["x_realtime"] = wallMs > 0 ? (frames / 60.0) / (wallMs / 1000.0) : 0;
        state.counters["frame_us"] = frames > 0 ? wallMs * 1000 / frames : 0;
        state.counters["frame_ms"] = frames > 0 ? wallMs / frames : 0;
        state.counters["peak_rss_mb"] = o.peakMb;
    }
}

void BM_AutoplayDay(benchmark::State& state) {
    if (state.range(0) != 0)
        PlayDay(state, {"--headless", "--render"});
    else
        PlayDay(state, {"--headless"});
}
BENCHMARK(BM_AutoplayDay)
    ->ArgName("render")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_WindowRun(benchmark::State& state) {
    if (!HaveDisplay()) return state.SkipWithError("no display (run under xvfb-run)");
    DataDir dir;
    for (auto _ : state) {
        Outcome o = RunProgram({"--windowed", "--autoplay", "--difficulty", "2", "--seconds", "20", "--seed",
                                "7", "--data-dir", dir.path.string()});
        if (o.status != 0) return state.SkipWithError("the run failed");
        state.SetIterationTime(o.seconds);
        state.counters["peak_rss_mb"] = o.peakMb;
    }
}
BENCHMARK(BM_WindowRun)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WindowFrame(benchmark::State& state) {
    if (!HaveDisplay()) return state.SkipWithError("no display (run under xvfb-run)");
    PlayDay(state, {"--windowed", "--timedemo"});
}
BENCHMARK(BM_WindowFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
