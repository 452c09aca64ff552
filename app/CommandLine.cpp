/*
 * Turns the argument list into an Options struct or a one-line error, driven by a single table of
 * options. Each row pairs a spelling with a handler that parses the text and stores it in one part
 * of Options; the usage text is built from the same rows, so the two stay in step. Parsing runs
 * left to right and stops at the first refusal, and combinations are checked only once every
 * argument has been taken. No state is kept between calls.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "game/content/Language.h"

namespace app {
namespace {

// Succeeds only when the whole string is a number that fits T: "12x", " 12" and "+12" are refused.
// On "12x" the 12 has already been written to out, so a caller must not use out after false.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Splits at the first 'x', so "800x600x2" fails because "600x2" is not a number. Width must lie in
// 320 to 16384 and height in 240 to 16384.
bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(s.substr(0, x), w) && ParseNumber(s.substr(x + 1), h) && w >= 320 && h >= 240 &&
           w <= 16384 && h <= 16384;
}

// Stores an option's value (empty for a switch). Returns what a refused value should have been, for
// the error line, or nullptr when the value is taken.
using Apply = const char* (*)(Options&, const std::string&);

// The field is a template argument, so each instance is a plain function that fits the Apply
// pointer in the table.
template <bool Options::*Field>
const char* Switch(Options& o, const std::string&) {
    o.*Field = true;
    return nullptr;
}

// An empty argument is accepted and leaves the field as if the option had not been given.
template <std::string Options::*Field>
const char* Text(Options& o, const std::string& v) {
    o.*Field = v;
    return nullptr;
}

// A count of one or more, into an optional number field of whatever width it has.
template <auto Field>
const char* Count(Options& o, const std::string& v) {
    // Parsing in the field's own type makes from_chars refuse what would overflow it, so nothing
    // is narrowed on the way into the optional.
    typename std::remove_reference_t<decltype(o.*Field)>::value_type n = 0;
    if (!ParseNumber(v, n) || n < 1) return "a whole number above 0";
    o.*Field = n;
    return nullptr;
}

const char* Seconds(Options& o, const std::string& v) {
    double s = 0;
    // from_chars also reads "nan" and "inf": the negated comparison catches the first, isfinite
    // the second.
    if (!ParseNumber(v, s) || !(s > 0) || !std::isfinite(s)) return "a number above 0";
    o.seconds = s;
    return nullptr;
}

const char* Seed(Options& o, const std::string& v) {
    // The unsigned type refuses "-1" and 4294967296 by itself. seedGiven is needed because 0 is
    // both a valid seed and the field's default.
    if (!ParseNumber(v, o.seed)) return "a whole number from 0 to 4294967295";
    o.seedGiven = true;
    return nullptr;
}

const char* Size(Options& o, const std::string& v) {
    if (!ParseSize(v, o.width, o.height)) return "WIDTHxHEIGHT (at least 320x240)";
    return nullptr;
}

const char* Difficulty(Options& o, const std::string& v) {
    int d = 0;
    // Parsed into a local, so a refused value leaves the optional unset.
    if (!ParseNumber(v, d) || d < 0 || d > 3) return "0, 1, 2 or 3";
    o.difficulty = d;
    return nullptr;
}

const char* Language(Options& o, const std::string& v) {
    const int index = game::FindLanguage(v);
    if (index < 0) return "a language code: En, G, S, F, Sc, Tc, J, K, Tr, P, R or Pl";
    o.language = index;
    return nullptr;
}

// A non-null value does more than fill the usage text: it makes the parser consume the next
// argument.
struct OptionRow {
    const char* name;
    const char* value;  // the value's name in the usage text; nullptr for a switch
    const char* help;
    Apply apply;
    const char* alias = nullptr;  // a second spelling, not shown in the usage text
};

// In the order of the usage text.
const OptionRow kOptions[] = {
    {"--headless", nullptr, "run without a window or audio device (fixed 1/60 s frames)",
     Switch<&Options::headless>},
    {"--render", nullptr, "headless: draw every frame off-screen as a window would",
     Switch<&Options::render>},
    {"--frames", "N", "stop after N frames", Count<&Options::frames>},
    {"--seconds", "S", "stop after S seconds of frame time", Seconds},
    {"--seed", "N", "seed of the game's random numbers", Seed},
    {"--data-dir", "DIR", "keep settings and saves in DIR", Text<&Options::dataDir>},
    {"--scene", "NAME|NUMBER", "start scene (default 0, the main menu)", Text<&Options::scene>},
    {"--screenshot", "PATH", "save the last frame as PNG", Text<&Options::screenshot>},
    {"--size", "WxH", "window or off-screen size (default 1280x720)", Size},
    {"--windowed", nullptr, "start in a window", Switch<&Options::windowed>},
    {"--fullscreen", nullptr, "start full screen", Switch<&Options::fullscreen>},
    {"--autoplay", nullptr, "let the bot play a campaign", Switch<&Options::autoplay>},
    {"--bot-log", nullptr, "the bot tells what it does (stderr)", Switch<&Options::botLog>},
    {"--bot-newcomer", nullptr, "the bot plays like a new player (slow, late, misses items)",
     Switch<&Options::botNewcomer>},
    {"--language", "CODE", "show and store this language (En, Sc, Tc, ...; default Sc)", Language},
    {"--difficulty", "D", "difficulty 0 to 3 of a new campaign", Difficulty},
    {"--days", "N", "stop after N finished days or a game over", Count<&Options::days>},
    {"--report", "PATH", "write a JSON report of the days played", Text<&Options::report>},
    {"--audio-log", "PATH", "write a JSON line per sound started or stopped", Text<&Options::audioLog>},
    {"--record", "PATH", "record every input event to PATH", Text<&Options::record>},
    {"--replay", "PATH", "play a recording back instead of live input", Text<&Options::replay>},
    {"--trace", "PATH", "write a digest of the game's state after every frame", Text<&Options::trace>},
    {"--timedemo", nullptr, "draw frames unpaced, each a fixed 1/60 s step", Switch<&Options::timedemo>},
    {"--profile-startup", nullptr, "print each start-up phase's time (stderr)",
     Switch<&Options::profileStartup>},
    {"--help", nullptr, "show this help", Switch<&Options::help>, "-h"},
    {"--version", nullptr, "show the version", Switch<&Options::version>},
};

// Where the help column of the usage text starts, counted after the two-space indent.
constexpr size_t kHelpColumn = 22;

// Matches whole spellings, case included, so "--frames=5" is unknown. The pointer returned refers
// to the static table and stays valid.
const OptionRow* Find(const std::string& arg) {
    for (const OptionRow& s : kOptions)
        if (arg == s.name || (s.alias && arg == s.alias)) return &s;
    return nullptr;
}

// Options each fine alone that do not go together; the first clash found is the one reported.
std::string CrossCheck(const Options& o) {
    if (o.render && !o.headless) return "--render needs --headless (a window draws every frame anyway)";
    if (o.timedemo && o.headless && !o.render) return "--timedemo needs --render when headless";
    if (o.fullscreen && o.windowed) return "--fullscreen and --windowed exclude each other";
    if (!o.replay.empty() && o.autoplay) return "--replay and --autoplay exclude each other";
    // Without the empty test, a run with neither option would clash, since both paths default to
    // "".
    if (!o.replay.empty() && o.replay == o.record)
        return "--record would overwrite the recording being replayed";
    return "";
}

}  // namespace

std::string Usage() {
    std::string text = "usage: claimdesk [options]\n";
    for (const OptionRow& s : kOptions) {
        std::string left = s.name;
        if (s.value) left = left + " " + s.value;
        // "--frames N" is 10 characters and gets 12 spaces. Text of 22 or more gets one space;
        // subtracting there could wrap the unsigned size.
        left.append(left.size() < kHelpColumn ? kHelpColumn - left.size() : 1, ' ');
        text += "  " + left + s.help + "\n";
    }
    return text;
}

// Expects the arguments without the program name, as the first element is looked up like any
// other. A repeated option overwrites its earlier value. After an error, options holds whatever
// was stored before it, so check error first.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const OptionRow* row = Find(a);
        if (!row) return r.error = "unknown option '" + a + "'", r;
        // A value never starts with "--": that is the next option, and this one was left without.
        std::string v;
        if (row->value) {
            // Only a double dash is held back: "--frames -5" passes "-5" on, and the handler
            // refuses it with its own wording.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                return r.error = a + " needs a value", r;
            // Advancing i here keeps the loop from reading the value as an option.
            v = args[++i];
        }
        if (const char* needs = row->apply(r.options, v))
            return r.error = a + " needs " + needs + ", not '" + v + "'", r;
    }
    // Run after the loop so the order of options does not matter: "--render --headless" is as good
    // as the reverse.
    r.error = CrossCheck(r.options);
    return r;
}

}  // namespace app
