/*
 * Turns recipe JSON into the Recipe that Render plays, throwing RecipeError at the first mistake.
 * ParseRecipe walks the top level and gives each part to its own parser, and these share a few
 * helpers: OnlyKeys refuses stray keys, Number and String read one value with a default, and Fail
 * throws. A path such as tracks[1].notes is passed down and extended on the way, so that each
 * message can say where it applies. Instruments are read before tracks, because a track must name
 * a known one. Checks that need several parts together come last.
 */
#include "tools/sfxgen/Recipe.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sfxgen {

namespace {

using nlohmann::json;

// An empty where means the recipe as a whole, and the message then has no prefix. Being noreturn,
// it lets functions such as ParseWave end in a call to it without a return value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw RecipeError(where.empty() ? what : where + ": " + what);
}

// Builds the path used in messages: layers[0] and freq give layers[0].freq, while at the top level
// the key stands alone.
std::string Join(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}

// Rejects keys outside the allowed set, so a misspelt key cannot silently do nothing.
void OnlyKeys(const json& obj, const std::string& where, std::initializer_list<const char*> allowed) {
    if (!obj.is_object()) Fail(where, "expected an object");
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) {
            std::string list;
            for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
            Fail(Join(where, it.key()), "unknown key (expected one of: " + list + ")");
        }
    }
}

// The bounds are inclusive and apply only to a value that is present; the fallback is returned
// unchecked. ParseLayer uses this for length: a written one must be at least 0.0005, so the
// fallback 0 can stand for "not given".
double Number(const json& obj, const char* key, double fallback, double lo, double hi,
              const std::string& where) {
    if (!obj.contains(key)) return fallback;
    const json& v = obj.at(key);
    std::string at = Join(where, key);
    if (!v.is_number()) Fail(at, "expected a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) {
        std::ostringstream s;
        s << d << " is out of range [" << lo << ", " << hi << "]";
        Fail(at, s.str());
    }
    return d;
}

std::string String(const json& obj, const char* key, const std::string& fallback, const std::string& where) {
    if (!obj.contains(key)) return fallback;
    if (!obj.at(key).is_string()) Fail(Join(where, key), "expected a string");
    return obj.at(key).get<std::string>();
}

double NoteOrFail(const std::string& note, const std::string& where) {
    auto f = NoteFrequency(note);
    if (!f) Fail(where, "'" + note + "' is not a note (like A4, C#5, Bb3)");
    return *f;
}

// Matching is exact, so Sine with a capital is refused.
Wave ParseWave(const std::string& s, const std::string& where) {
    if (s == "sine") return Wave::Sine;
    if (s == "square") return Wave::Square;
    if (s == "saw") return Wave::Saw;
    if (s == "triangle") return Wave::Triangle;
    if (s == "noise") return Wave::Noise;
    Fail(where, "unknown wave '" + s + "' (expected sine, square, saw, triangle, noise)");
}

Modulation ParseModulation(const json& j, const std::string& where) {
    OnlyKeys(j, where, {"rate", "depth"});
    return {Number(j, "rate", 0, 0, 200, where), Number(j, "depth", 0, 0, 1, where)};
}

// Accepts a bare number as a short form for an object with only a cutoff. A band-pass starts from
// a q of 2; the other types keep the default of Filter unless q is given.
Filter ParseFilter(const json& j, FilterType type, const std::string& where) {
    Filter f;
    f.type = type;
    if (type == FilterType::BandPass) f.q = 2;
    if (j.is_number()) {
        // Wrapping the number lets Number apply the same range check as for the long form.
        json wrap = {{"cutoff", j}};
        f.cutoff = Number(wrap, "cutoff", 1000, 10, 20000, where);
        return f;
    }
    OnlyKeys(j, where, {"cutoff", "to", "q"});
    if (!j.contains("cutoff")) Fail(where, "missing \"cutoff\"");
    f.cutoff = Number(j, "cutoff", 1000, 10, 20000, where);
    // cutoffEnd stays empty without "to", which tells the synth to hold the cutoff still.
    if (j.contains("to")) f.cutoffEnd = Number(j, "to", 1000, 10, 20000, where);
    f.q = Number(j, "q", f.q, 0.1, 40, where);
    return f;
}

// Reads a layer for both places it can stand: on its own in the recipe, or inside an instrument,
// where inInstrument is true and "ratio" is allowed because a note supplies the base pitch.
Layer ParseLayer(const json& j, const std::string& where, bool inInstrument) {
    OnlyKeys(j, where,
             {"wave", "freq", "note", "ratio", "detune", "duty", "sweep", "vibrato", "tremolo", "env",
              "volume", "pan", "start", "length", "lowpass", "highpass", "bandpass", "seed"});
    Layer l;
    if (!j.contains("wave")) Fail(where, "missing \"wave\"");
    l.wave = ParseWave(String(j, "wave", "", where), Join(where, "wave"));
    if (j.contains("freq") && j.contains("note")) Fail(where, "give \"freq\" or \"note\", not both");
    // Reads the default of 440 Hz when "freq" is absent; a "note" on the next line then replaces
    // it.
    l.freq = Number(j, "freq", 440, 1, 20000, where);
    if (j.contains("note")) l.freq = NoteOrFail(String(j, "note", "", where), Join(where, "note"));
    l.ratio = Number(j, "ratio", 1, 0.01, 32, where);
    if (j.contains("ratio") && !inInstrument)
        Fail(Join(where, "ratio"), "only an instrument's layers follow a note");
    l.detune = Number(j, "detune", 0, -2400, 2400, where);
    l.duty = Number(j, "duty", 0.5, 0.01, 0.99, where);
    if (j.contains("sweep")) {
        const json& s = j.at("sweep");
        std::string at = Join(where, "sweep");
        OnlyKeys(s, at, {"to", "note", "ratio", "time", "curve"});
        // Each contains yields 0 or 1, so the sum counts the targets given, and both none and two
        // are refused.
        int targets = s.contains("to") + s.contains("note") + s.contains("ratio");
        if (targets != 1) Fail(at, "give exactly one of \"to\", \"note\", \"ratio\"");
        Sweep sw;
        // With a "ratio" target this merely holds the fallback, as LayerFrequency looks at ratio
        // first.
        sw.to = Number(s, "to", 440, 1, 20000, at);
        if (s.contains("note")) sw.to = NoteOrFail(String(s, "note", "", at), Join(at, "note"));
        if (s.contains("ratio")) sw.ratio = Number(s, "ratio", 1, 0.01, 32, at);
        sw.time = Number(s, "time", 0.1, 0, 60, at);
        std::string curve = String(s, "curve", "exp", at);
        if (curve != "exp" && curve != "linear") Fail(Join(at, "curve"), "expected \"exp\" or \"linear\"");
        sw.exponential = curve == "exp";
        l.sweep = sw;
    }
    if (j.contains("vibrato")) l.vibrato = ParseModulation(j.at("vibrato"), Join(where, "vibrato"));
    if (j.contains("tremolo")) l.tremolo = ParseModulation(j.at("tremolo"), Join(where, "tremolo"));
    if (j.contains("env")) {
        const json& e = j.at("env");
        std::string at = Join(where, "env");
        OnlyKeys(e, at, {"attack", "decay", "sustain", "release"});
        // Passing the present value as the fallback keeps Envelope's own default for each key left
        // out.
        l.env.attack = Number(e, "attack", l.env.attack, 0, 30, at);
        l.env.decay = Number(e, "decay", l.env.decay, 0, 30, at);
        l.env.sustain = Number(e, "sustain", l.env.sustain, 0, 1, at);
        l.env.release = Number(e, "release", l.env.release, 0, 30, at);
    }
    l.volume = Number(j, "volume", 1, 0, 4, where);
    l.pan = Number(j, "pan", 0, -1, 1, where);
    l.start = Number(j, "start", 0, 0, 120, where);
    // A length of 0 marks a layer that lasts the whole clip or, in an instrument, as long as its
    // note is held.
    l.length = Number(j, "length", 0, 0.0005, 120, where);
    // The order of filters is fixed here as high-pass, low-pass, band-pass, whatever the order of
    // the keys, and RenderLayer runs them one after the other in that order.
    if (j.contains("highpass"))
        l.filters.push_back(ParseFilter(j.at("highpass"), FilterType::HighPass, Join(where, "highpass")));
    if (j.contains("lowpass"))
        l.filters.push_back(ParseFilter(j.at("lowpass"), FilterType::LowPass, Join(where, "lowpass")));
    if (j.contains("bandpass"))
        l.filters.push_back(ParseFilter(j.at("bandpass"), FilterType::BandPass, Join(where, "bandpass")));
    // A double holds each 32-bit whole number exactly, so no seed is changed on the way. 0 means
    // unset, and the synth then derives a seed from the recipe's.
    l.seed = static_cast<uint32_t>(Number(j, "seed", 0, 0, 4294967295.0, where));
    return l;
}

// Accepts more than 0 and up to 256 beats. stod stops quietly at the first character it cannot
// use, so the length test is what refuses 1/3, of which it would read just the 1. Text that is no
// number and numbers out of range throw, and all these cases end in the same message.
double ParseBeats(const std::string& s, const std::string& where) {
    try {
        size_t used = 0;
        double d = std::stod(s, &used);
        if (used == s.size() && d > 0 && d <= 256) return d;
    } catch (const std::exception&) {
    }
    Fail(where, "'" + s + "' is not a length in beats");
}

std::vector<Note> ParseNotes(const std::string& text, int transpose, const std::string& where,
                             double& totalBeats) {
    std::vector<Note> notes;
    std::istringstream in(text);
    std::string token;
    double beats = 1, cursor = 0;
    while (in >> token) {
        if (token == "|") continue;
        std::string at = where + " '" + token + "'";
        std::string pitch = token, len, vel;
        if (auto a = pitch.find('@'); a != std::string::npos) vel = pitch.substr(a + 1), pitch.resize(a);
        if (auto s = pitch.find('/'); s != std::string::npos) len = pitch.substr(s + 1), pitch.resize(s);
        if (!len.empty()) beats = ParseBeats(len, at);
        Note n;
        n.beat = cursor;
        n.beats = beats;
        if (!vel.empty()) {
            try {
                size_t used = 0;
                n.velocity = std::stod(vel, &used);
                // The throw lands in the catch just below, so a number out of range gets the same
                // message as text that is no number.
                if (used != vel.size() || n.velocity < 0 || n.velocity > 4) throw std::invalid_argument(vel);
            } catch (const std::exception&) {
                Fail(at, "'" + vel + "' is not a velocity (0..4)");
            }
        }
        if (pitch == "x") {
            // Frequency 0 is the mark for a hit, on which NoteLayer keeps the layer's own pitch. A
            // rest keeps freqs empty, so it takes up its beats but starts no sound.
            n.freqs = {0};
        } else if (pitch != "-") {
            std::istringstream chord(pitch);
            std::string one;
            while (std::getline(chord, one, '+')) {
                auto f = NoteFrequency(one);
                if (!f) Fail(at, "'" + one + "' is not a note (like A4, C#5, Bb3), a hit 'x' or a rest '-'");
                // Transposing counts in semitones, so 12 doubles the frequency and -12 halves it.
                n.freqs.push_back(*f * std::pow(2.0, transpose / 12.0));
            }
        }
        notes.push_back(n);
        cursor += beats;
    }
    // Text that is blank or holds only bar lines ends up here.
    if (notes.empty()) Fail(where, "no notes");
    totalBeats = cursor;
    return notes;
}

// Reads one stretch of formant speech. Whole-number values go through Number and are then cut, so
// 5.7 syllables become 5.
Babble ParseBabble(const json& j, const std::string& where) {
    OnlyKeys(j, where,
             {"start", "syllables", "pitch", "spread", "rate", "vowels", "formant", "breath", "rise",
              "volume", "pan", "seed"});
    Babble b;
    b.start = Number(j, "start", 0, 0, 60, where);
    b.syllables = static_cast<int>(Number(j, "syllables", 5, 1, 64, where));
    b.pitch = Number(j, "pitch", 180, 40, 1000, where);
    b.pitchSpread = Number(j, "spread", 0.15, 0, 0.9, where);
    b.rate = Number(j, "rate", 8, 1, 30, where);
    b.vowels = String(j, "vowels", "aeiou", where);
    if (b.vowels.empty()) Fail(Join(where, "vowels"), "needs at least one vowel");
    // RenderBabble ignores the result of VowelFormants, so an unknown vowel must be stopped here.
    for (char c : b.vowels) {
        double f[3];
        if (!VowelFormants(c, f))
            Fail(Join(where, "vowels"), std::string("unknown vowel '") + c + "' (expected aeiouy@)");
    }
    b.formantShift = Number(j, "formant", 1, 0.5, 2, where);
    b.breath = Number(j, "breath", 0.15, 0, 1, where);
    b.rise = Number(j, "rise", 0, -0.9, 2, where);
    b.volume = Number(j, "volume", 1, 0, 4, where);
    b.pan = Number(j, "pan", 0, -1, 1, where);
    b.seed = static_cast<uint32_t>(Number(j, "seed", 0, 0, 4294967295.0, where));
    return b;
}

// Calls f with each element and its path, such as layers[2]. A missing key counts as an empty
// array, while a value of another kind is an error.
template <class F>
void EachInArray(const json& j, const char* key, F f) {
    if (!j.contains(key)) return;
    const json& a = j.at(key);
    if (!a.is_array()) Fail(key, "expected an array");
    for (size_t i = 0; i < a.size(); ++i) f(a[i], std::string(key) + "[" + std::to_string(i) + "]");
}

}  // namespace

Recipe ParseRecipe(const std::string& text, const std::string& name) {
    json j;
    // Turns the JSON library's exception into a RecipeError, so a caller meets the same type for
    // bad syntax and for bad content.
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        Fail("", std::string("not valid JSON: ") + e.what());
    }
    OnlyKeys(j, "",
             {"about", "channels", "length", "loop", "fade", "peak", "seed", "bpm", "layers", "instruments",
              "tracks", "babble"});
    Recipe r;
    r.name = name;
    double ch = Number(j, "channels", 1, 1, 2, "");
    // The range check alone would let 1.5 through.
    if (ch != 1 && ch != 2) Fail("channels", "expected 1 or 2");
    r.channels = static_cast<int>(ch);
    r.length = Number(j, "length", 0, 0, 60, "");
    if (j.contains("loop")) {
        if (!j.at("loop").is_boolean()) Fail("loop", "expected true or false");
        r.loop = j.at("loop").get<bool>();
    }
    if (j.contains("fade")) {
        OnlyKeys(j.at("fade"), "fade", {"in", "out"});
        r.fadeIn = Number(j.at("fade"), "in", r.fadeIn, 0, 10, "fade");
        r.fadeOut = Number(j.at("fade"), "out", r.fadeOut, 0, 10, "fade");
    }
    r.peakDb = Number(j, "peak", -3, -40, 0, "");
    r.seed = static_cast<uint32_t>(Number(j, "seed", 1, 0, 4294967295.0, ""));
    r.bpm = Number(j, "bpm", 120, 20, 300, "");

    EachInArray(j, "layers",
                [&](const json& l, const std::string& at) { r.layers.push_back(ParseLayer(l, at, false)); });
    // Must stay ahead of the tracks, which look up their instrument among the names gathered here.
    if (j.contains("instruments")) {
        const json& ins = j.at("instruments");
        if (!ins.is_object()) Fail("instruments", "expected an object of named instruments");
        for (auto it = ins.begin(); it != ins.end(); ++it) {
            std::string at = "instruments." + it.key();
            OnlyKeys(it.value(), at, {"layers", "gate"});
            Instrument in;
            // The part of a note's length for which it is held: at 0.9 a one-beat note is let go
            // after 0.9 beats, and above 1 it runs into the next.
            in.gate = Number(it.value(), "gate", 0.9, 0.01, 4, at);
            if (!it.value().contains("layers") || !it.value().at("layers").is_array() ||
                it.value().at("layers").empty())
                Fail(at, "needs a non-empty \"layers\" array");
            const json& ls = it.value().at("layers");
            for (size_t i = 0; i < ls.size(); ++i)
                in.layers.push_back(ParseLayer(ls[i], at + ".layers[" + std::to_string(i) + "]", true));
            // Names and instruments are parallel lists: Render finds the position of a name and
            // uses it in instrumentList, so both must grow together.
            r.instrumentNames.push_back(it.key());
            r.instrumentList.push_back(std::move(in));
        }
    }
    EachInArray(j, "tracks", [&](const json& t, const std::string& at) {
        OnlyKeys(t, at, {"instrument", "notes", "at", "repeat", "volume", "pan", "transpose"});
        Track tr;
        tr.instrument = String(t, "instrument", "", at);
        bool known = false;
        for (const auto& n : r.instrumentNames) known = known || n == tr.instrument;
        if (!known) Fail(Join(at, "instrument"), "no instrument named '" + tr.instrument + "'");
        if (!t.contains("notes")) Fail(at, "missing \"notes\"");
        int transpose = static_cast<int>(Number(t, "transpose", 0, -48, 48, at));
        // lengthBeats receives the length of the whole phrase, rests included, which is the
        // distance between repeats.
        tr.notes = ParseNotes(String(t, "notes", "", at), transpose, Join(at, "notes"), tr.lengthBeats);
        tr.at = Number(t, "at", 0, 0, 4096, at);
        tr.repeat = static_cast<int>(Number(t, "repeat", 1, 1, 256, at));
        tr.volume = Number(t, "volume", 1, 0, 4, at);
        tr.pan = Number(t, "pan", 0, -1, 1, at);
        r.tracks.push_back(std::move(tr));
    });
    if (j.contains("babble")) {
        // A single babble may be written as a plain object without an array around it.
        if (j.at("babble").is_object())
            r.babbles.push_back(ParseBabble(j.at("babble"), "babble"));
        else
            EachInArray(j, "babble", [&](const json& b, const std::string& at) {
                r.babbles.push_back(ParseBabble(b, at));
            });
    }

    if (r.layers.empty() && r.tracks.empty() && r.babbles.empty())
        Fail("", "the recipe makes no sound (no \"layers\", \"tracks\" or \"babble\")");
    // Render can take the length of such a loop from its tracks, but from nothing else.
    if (r.loop && r.length <= 0 && r.tracks.empty()) Fail("length", "a loop needs a length (or tracks)");
    // In a loop such a layer is allowed, since the check above has made sure that a length or
    // tracks will give the loop its extent.
    for (size_t i = 0; i < r.layers.size(); ++i)
        if (r.layers[i].length <= 0 && r.length <= 0 && !r.loop)
            Fail("layers[" + std::to_string(i) + "]",
                 "without a \"length\" a layer lasts the whole clip, which then needs a \"length\"");
    // Long renders are mistakes (a wrong bpm or repeat) rather than intended clips.
    double end = r.length;
    // Beats times 60 over bpm gives seconds: a 16-beat phrase repeated 4 times from beat 0 at 120
    // bpm ends at 32 s.
    for (const Track& t : r.tracks) end = std::max(end, (t.at + t.repeat * t.lengthBeats) * 60 / r.bpm);
    for (const Layer& l : r.layers) end = std::max(end, l.start + l.length + l.env.release);
    if (end > 60)
        Fail("", "the sound would last " + std::to_string(static_cast<int>(end)) + " s (at most 60)");
    return r;
}

}  // namespace sfxgen
