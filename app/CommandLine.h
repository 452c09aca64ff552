#pragma once
// The claimdesk command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool render = false;            // headless: still draw every frame off-screen
    std::optional<long> frames;     // stop after this many frames
    std::optional<double> seconds;  // stop after this much unscaled frame time
    uint32_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::string scene;  // name or number; empty means scene 0
    std::string screenshot;
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool windowed = false;
    bool autoplay = false;          // the bot plays
    bool botLog = false;            // the bot says what it does on stderr
    bool botNewcomer = false;       // the bot plays like a new player: slow, late to the money, misses items
    std::optional<int> difficulty;  // 0..3: the bot's choice and the stored "Difficulty"
    std::optional<int> days;        // stop after this many finished days or a game over
    std::string report;             // JSON report of the days played
    std::string audioLog;           // a JSON line per sound started or stopped
    std::string record;             // input recording to write
    std::string replay;             // input recording to play back instead of live input
    std::string trace;              // a state digest per frame, to compare runs
    bool timedemo = false;          // drawn frames back to back, each a fixed 1/60 s step
    bool profileStartup = false;    // the start's phases and their times on stderr
    std::optional<int> language;    // the language index this run shows and stores
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // one line; empty on success
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
