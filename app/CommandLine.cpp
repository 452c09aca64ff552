#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace app {
namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(s.substr(0, x), w) && ParseNumber(s.substr(x + 1), h) && w >= 320 && h >= 240 && w <= 16384 &&
           h <= 16384;
}

}  // namespace

std::string Usage() {
    return "usage: claimdesk [options]\n"
           "  --headless            run without a window or audio device (fixed 1/60 s frames)\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S seconds of frame time\n"
           "  --seed N              seed of the game's random numbers\n"
           "  --data-dir DIR        keep settings and saves in DIR\n"
           "  --scene NAME|NUMBER   start scene (default 0, the main menu)\n"
           "  --screenshot PATH     save the last frame as PNG\n"
           "  --size WxH            window or off-screen size (default 1280x720)\n"
           "  --windowed            start in a window\n"
           "  --fullscreen          start full screen\n"
           "  --help                show this help\n"
           "  --version             show the version\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--windowed") o.windowed = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return r;
            if (!ParseNumber(v, n) || n < 1) return r.error = "--frames needs a whole number above 0, not '" + v + "'", r;
            o.frames = n;
        } else if (a == "--seconds") {
            if (!value(v)) return r;
            double s = 0;
            if (!ParseNumber(v, s) || !(s > 0) || !std::isfinite(s))
                return r.error = "--seconds needs a number above 0, not '" + v + "'", r;
            o.seconds = s;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            if (!ParseNumber(v, o.seed)) return r.error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'", r;
            o.seedGiven = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--size") {
            if (!value(v)) return r;
            if (!ParseSize(v, o.width, o.height)) return r.error = "--size needs WIDTHxHEIGHT (at least 320x240), not '" + v + "'", r;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    if (o.fullscreen && o.windowed) r.error = "--fullscreen and --windowed exclude each other";
    return r;
}

}  // namespace app
