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
    return ParseNumber(s.substr(0, x), w) && ParseNumber(s.substr(x + 1), h) && w >= 320 && h >= 240 &&
           w <= 16384 && h <= 16384;
}

}  // namespace

std::string Usage() {
    return "usage: claimdesk [options]\n"
           "  --headless            run without a window or audio device (fixed 1/60 s frames)\n"
           "  --render              headless: draw every frame off-screen as a window would\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S seconds of frame time\n"
           "  --seed N              seed of the game's random numbers\n"
           "  --data-dir DIR        keep settings and saves in DIR\n"
           "  --scene NAME|NUMBER   start scene (default 0, the main menu)\n"
           "  --screenshot PATH     save the last frame as PNG\n"
           "  --size WxH            window or off-screen size (default 1280x720)\n"
           "  --windowed            start in a window\n"
           "  --fullscreen          start full screen\n"
           "  --autoplay            let the bot play a campaign\n"
           "  --bot-log             the bot tells what it does (stderr)\n"
           "  --difficulty D        difficulty 0 to 3 of a new campaign\n"
           "  --days N              stop after N finished days or a game over\n"
           "  --report PATH         write a JSON report of the days played\n"
           "  --record PATH         record every input event to PATH\n"
           "  --replay PATH         play a recording back instead of live input\n"
           "  --trace PATH          write a digest of the game's state after every frame\n"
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
        if (a == "--headless")
            o.headless = true;
        else if (a == "--render")
            o.render = true;
        else if (a == "--windowed")
            o.windowed = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--bot-log")
            o.botLog = true;
        else if (a == "--difficulty") {
            int d = 0;
            if (!value(v)) return r;
            if (!ParseNumber(v, d) || d < 0 || d > 3)
                return r.error = "--difficulty needs 0, 1, 2 or 3, not '" + v + "'", r;
            o.difficulty = d;
        } else if (a == "--days") {
            int n = 0;
            if (!value(v)) return r;
            if (!ParseNumber(v, n) || n < 1)
                return r.error = "--days needs a whole number above 0, not '" + v + "'", r;
            o.days = n;
        } else if (a == "--report") {
            if (!value(o.report)) return r;
        } else if (a == "--record") {
            if (!value(o.record)) return r;
        } else if (a == "--replay") {
            if (!value(o.replay)) return r;
        } else if (a == "--trace") {
            if (!value(o.trace)) return r;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return r;
            if (!ParseNumber(v, n) || n < 1)
                return r.error = "--frames needs a whole number above 0, not '" + v + "'", r;
            o.frames = n;
        } else if (a == "--seconds") {
            if (!value(v)) return r;
            double s = 0;
            if (!ParseNumber(v, s) || !(s > 0) || !std::isfinite(s))
                return r.error = "--seconds needs a number above 0, not '" + v + "'", r;
            o.seconds = s;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            if (!ParseNumber(v, o.seed))
                return r.error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'", r;
            o.seedGiven = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--size") {
            if (!value(v)) return r;
            if (!ParseSize(v, o.width, o.height))
                return r.error = "--size needs WIDTHxHEIGHT (at least 320x240), not '" + v + "'", r;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    if (o.render && !o.headless)
        r.error = "--render needs --headless (a window draws every frame anyway)";
    else if (o.fullscreen && o.windowed)
        r.error = "--fullscreen and --windowed exclude each other";
    else if (!o.replay.empty() && o.autoplay)
        r.error = "--replay and --autoplay exclude each other";
    else if (!o.replay.empty() && o.replay == o.record)
        r.error = "--record would overwrite the recording being replayed";
    return r;
}

}  // namespace app
