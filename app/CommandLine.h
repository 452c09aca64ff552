#pragma once
// The claimdesk command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::optional<long> frames;     // stop after this many frames
    std::optional<double> seconds;  // stop after this much unscaled frame time
    uint32_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::string scene;              // name or number; empty means scene 0
    std::string screenshot;
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool windowed = false;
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
