/*
 * Tests the sound generator from its parts up to finished clips. Oscillators, noise, envelopes and
 * filters are measured directly; recipe tests send JSON text through ParseRecipe, and render tests
 * pass the result on to Render and measure the samples. The helpers reduce a sound to one number,
 * a frequency or a gain in decibels, and a parse failure to its message. The last test reads WAV
 * files from the asset folder instead of rendering, so the clips have to be built before it runs.
 * The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/sfxgen/Recipe.h"
#include "tools/sfxgen/Synth.h"
#include "tools/sfxgen/Wav.h"

namespace fs = std::filesystem;
using namespace sfxgen;

namespace {

// Rising zero crossings per second approximate the fundamental of a periodic wave.
double MeasuredHz(Wave wave, double hz) {
    Oscillator osc(wave, 1);
    // The loop covers one second of samples, so the count is already in hertz: a 441 Hz wave gives
    // about 441, give or take one depending on where it starts.
    int crossings = 0;
    float prev = osc.Next(hz);
    for (int i = 1; i < kSampleRate; ++i) {
        float s = osc.Next(hz);
        if (prev < 0 && s >= 0) ++crossings;
        prev = s;
    }
    return crossings;
}

double SineGainThrough(FilterType type, double cutoff, double hz) {
    Biquad f;
    f.Set(type, cutoff, 0.707);
    double peak = 0;
    for (int i = 0; i < kSampleRate / 2; ++i) {
        float y = f.Process(static_cast<float>(std::sin(2 * M_PI * hz * i / kSampleRate)));
        // The first quarter second is skipped, so the filter's start-up swing does not count as
        // its steady level.
        if (i > kSampleRate / 4) peak = std::max(peak, std::abs(static_cast<double>(y)));
    }
    // The floor keeps log10 away from zero; complete silence reads as -240 dB.
    return 20 * std::log10(std::max(peak, 1e-12));
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which the callers then see as a failed decode or parse.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An empty result means the recipe was accepted, so the search for the expected text fails and
// reports it. Exceptions of other types pass through and fail the test.
std::string ParseError(const std::string& text) {
    try {
        ParseRecipe(text, "bad");
    } catch (const RecipeError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(SfxgenOscillator, EveryPeriodicWaveRunsAtItsFrequencyWithinUnitLevel) {
    for (Wave w : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
        SCOPED_TRACE(static_cast<int>(w));
        EXPECT_NEAR(MeasuredHz(w, 441), 441, 2);
        Oscillator osc(w, 1);
        float peak = 0;
        // Uses a fresh oscillator and a higher pitch, 200 cycles in a tenth of a second, to look
        // at the level alone. The lower bound below catches a wave that is too quiet.
        for (int i = 0; i < 4410; ++i) peak = std::max(peak, std::abs(osc.Next(2000)));
        EXPECT_GT(peak, 0.8f);
        EXPECT_LT(peak, 1.15f);  // band-limited edges overshoot only slightly
    }
}

TEST(SfxgenNoise, SameSeedSameSoundOtherSeedOtherSound) {
    Noise a(42), b(42), c(43);
    double sum = 0;
    bool differs = false;
    for (int i = 0; i < 44100; ++i) {
        float x = a.Next();
        EXPECT_EQ(x, b.Next());
        // Once a difference is found, c is no longer advanced; that does no harm, because no later
        // check uses it.
        differs = differs || x != c.Next();
        ASSERT_LE(std::abs(x), 1.0f);
        sum += x;
    }
    EXPECT_TRUE(differs);
    // The mean of one second of noise must lie near zero, or the sound would carry a constant
    // offset.
    EXPECT_LT(std::abs(sum / 44100), 0.02);
}

TEST(SfxgenEnvelope, FollowsAttackDecaySustainRelease) {
    // Attack 0.1 s, decay 0.2 s, sustain level 0.5, release 0.4 s. Attack is linear, but release
    // is squared: at t=1.2 with the gate at 1, half the release has passed, and 0.5 * (1 - 0.5)^2
    // gives 0.125, where a straight line would give 0.25.
    Envelope e{0.1, 0.2, 0.5, 0.4};
    struct Case {
        // t is the time since the note began, gate the time it was let go.
        double t, gate, level;
    } cases[] = {
        {-0.1, 1, 0},
        {0, 1, 0},
        {0.05, 1, 0.5},
        {0.1, 1, 1},
        {0.3, 1, 0.5},
        {0.9, 1, 0.5},
        {1.2, 1, 0.125},
        {1.4, 1, 0},
        {5, 1, 0},
        {0.05, 0.05, 0.5},  // released during the attack: from where it stood
        {0.25, 0.05, 0.5 * 0.25},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(e.Level(c.t, c.gate), c.level, 1e-9) << "t=" << c.t << " gate=" << c.gate;
}

TEST(SfxgenFilter, LowAndHighPassKeepTheirBandAndCutTheOther) {
    // A gain above -1 dB keeps about nine tenths of the level, and one below -30 dB leaves about a
    // thirtieth. Ten times past the cutoff, a second-order filter cuts by roughly 40 dB, so the
    // limit has some room.
    EXPECT_GT(SineGainThrough(FilterType::LowPass, 500, 100), -1);
    EXPECT_LT(SineGainThrough(FilterType::LowPass, 500, 5000), -30);
    EXPECT_GT(SineGainThrough(FilterType::HighPass, 2000, 10000), -1);
    EXPECT_LT(SineGainThrough(FilterType::HighPass, 2000, 200), -30);
    EXPECT_NEAR(SineGainThrough(FilterType::BandPass, 1000, 1000), 0, 0.5);
    EXPECT_LT(SineGainThrough(FilterType::BandPass, 1000, 8000), -12);
}

TEST(SfxgenNotes, NamesGiveEqualTemperedFrequencies) {
    // A semitone is a factor of 2^(1/12) counted from A4 at 440 Hz. C4 lies nine semitones lower:
    // 440 * 2^(-9/12) = 261.626.
    struct Case {
        const char* name;
        double hz;
    } good[] = {{"A4", 440},      {"A5", 880},      {"C4", 261.626},
                {"C#5", 554.365}, {"Bb3", 233.082}, {"E6", 1318.51}};
    for (const Case& c : good) {
        ASSERT_TRUE(NoteFrequency(c.name).has_value()) << c.name;
        EXPECT_NEAR(*NoteFrequency(c.name), c.hz, 0.01) << c.name;
    }
    // A note needs a capital letter from A to G and an octave, with nothing after them. "A#" lacks
    // the octave, "C4x" has a letter too many and "c99" starts in lower case.
    for (const char* bad : {"", "A", "H4", "A#", "4", "C4x", "c99"}) EXPECT_FALSE(NoteFrequency(bad)) << bad;
}

TEST(SfxgenRecipe, MistakesAreNamedWhereTheyAre) {
    // The misspelt words such as "lenght" and "sinus" are the input under test and must stay. The
    // expected text is a part of the message, mostly the path to the faulty key. The last recipe
    // asks for 64 beats at 20 bpm, 3 s each, so 192 s of sound.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"({"layers": [{"wave": "sinus", "length": 0.1}]})", "layers[0].wave: unknown wave 'sinus'"},
        {R"({"layers": [{"wave": "sine", "lenght": 0.1}]})", "layers[0].lenght: unknown key"},
        {R"({"layers": [{"wave": "sine", "note": "H4", "length": 0.1}]})",
         "layers[0].note: 'H4' is not a note"},
        {R"({"layers": [{"wave": "sine", "volume": 9, "length": 0.1}]})",
         "layers[0].volume: 9 is out of range"},
        {R"({"layers": [{"wave": "sine"}]})", "layers[0]: without a \"length\""},
        {R"({"loop": true, "layers": [{"wave": "sine"}]})", "length: a loop needs a length"},
        {R"({"tracks": [{"instrument": "organ", "notes": "C4"}]})",
         "tracks[0].instrument: no instrument named 'organ'"},
        {R"({"instruments": {"p": {"layers": [{"wave": "sine"}]}}, "tracks": [{"instrument": "p", "notes": "C4/1 Q9"}]})",
         "tracks[0].notes 'Q9'"},
        {R"({"instruments": {"p": {"layers": [{"wave": "sine"}]}}, "tracks": [{"instrument": "p", "notes": "C4/0"}]})",
         "is not a length in beats"},
        {R"({"babble": {"vowels": "xq"}})", "babble.vowels: unknown vowel 'x'"},
        {R"({"about": "nothing"})", "makes no sound"},
        {R"({"bpm": 20, "instruments": {"p": {"layers": [{"wave": "sine"}]}}, "tracks": [{"instrument": "p", "notes": "C4/64"}]})",
         "at most 60"},
    };
    for (const Case& c : cases)
        EXPECT_NE(ParseError(c.text).find(c.expected), std::string::npos)
            << c.text << "\n  gave: " << ParseError(c.text);
}

TEST(SfxgenRender, IsDeterministicNormalisedAndFaded) {
    const char* text = R"({"peak": -6, "layers": [
        {"wave": "noise", "length": 0.2, "lowpass": 3000},
        {"wave": "saw", "freq": 220, "sweep": {"to": 110, "time": 0.2}, "length": 0.2}]})";
    // Parsed and rendered twice from the same text and name; the samples must be equal bit for
    // bit, noise layer included.
    Rendered a = Render(ParseRecipe(text, "a")), b = Render(ParseRecipe(text, "a"));
    ASSERT_EQ(a.samples, b.samples);
    float peak = 0;
    double sum = 0;
    for (float s : a.samples) peak = std::max(peak, std::abs(s)), sum += s;
    // A peak of -6 dB is a sample value of about 0.501.
    EXPECT_NEAR(20 * std::log10(peak), -6, 0.01);
    EXPECT_LT(std::abs(sum / a.samples.size()), 1e-4);
    // Both ends must be exactly zero, so playback starts and stops without a click.
    EXPECT_EQ(a.samples.front(), 0.f);
    EXPECT_EQ(a.samples.back(), 0.f);
    EXPECT_NEAR(a.Frames(), 0.22 * kSampleRate, 2);  // held 0.2 s plus the default release
}

TEST(SfxgenRender, TracksMakeExactLoopsWhoseTailsWrapToTheStart) {
    // Two bars of four beats at 120 bpm: exactly 4 s; the last note's long release rings into the start.
    const char* text = R"({"loop": true, "bpm": 120, "channels": 2, "instruments": {
        "bell": {"gate": 0.5, "layers": [{"wave": "sine", "env": {"attack": 0.001, "release": 1.0}}]}},
        "tracks": [{"instrument": "bell", "notes": "-/7 A4/1"}]})";
    Rendered r = Render(ParseRecipe(text, "loop"));
    ASSERT_EQ(r.channels, 2);
    ASSERT_EQ(r.Frames(), 4u * kSampleRate);
    // The track begins with seven beats of rest, so sound in the first tenth of a second can come
    // just from the wrapped tail. The note starts at 3.5 s, and its release of 1 s cannot end
    // before the loop does at 4 s.
    float early = 0;
    // Samples of the two channels alternate, so i * 2 picks the first channel of frame i.
    for (size_t i = 0; i < kSampleRate / 10; ++i) early = std::max(early, std::abs(r.samples[i * 2]));
    EXPECT_GT(early, 0.05f);
}

// Left alone, both layers would stop half way through a cycle: 437 * 0.5 = 218.5 cycles and 91 *
// 0.5 = 45.5.
TEST(SfxgenRender, WholeLoopLayersJoinWithoutAStep) {
    // 437 Hz does not fit 0.5 s in whole cycles; the loop rounds it so the seam is smooth.
    Rendered r = Render(ParseRecipe(R"({"loop": true, "length": 0.5, "layers": [
        {"wave": "sine", "freq": 437}, {"wave": "saw", "freq": 91, "lowpass": 800, "volume": 0.5}]})",
                                    "hum"));
    // The sound sets its own limit: the jump from the last sample back to the first may be no
    // bigger than the steepest step inside the loop, plus one percent. Neighbouring samples are
    // compared directly, which suits a render with one channel.
    float maxStep = 0;
    for (size_t i = 1; i < r.samples.size(); ++i)
        maxStep = std::max(maxStep, std::abs(r.samples[i] - r.samples[i - 1]));
    EXPECT_LE(std::abs(r.samples.front() - r.samples.back()), maxStep * 1.01f);
}

TEST(SfxgenWav, EncodesAndDecodesSixteenBitPcm) {
    Rendered r;
    r.channels = 2;
    // Three stereo frames. Values are scaled by 32767 and rounded, so 0.5 becomes 16384, and 2 and
    // -2 are clamped to the same limits as 1 and -1.
    r.samples = {0.f, 1.f, -1.f, 0.5f, 2.f, -2.f};
    auto pcm = DecodeWav(EncodeWav(r));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_EQ(pcm->sampleRate, kSampleRate);
    EXPECT_EQ(pcm->samples, (std::vector<int16_t>{0, 32767, -32767, 16384, 32767, -32767}));
    EXPECT_FALSE(DecodeWav("RIFF1234WAVEjunk"));
    // With the usual header of 44 bytes, cutting at 50 leaves 6 of the 12 data bytes, and a
    // shortened file must be refused instead of giving fewer samples.
    EXPECT_FALSE(DecodeWav(EncodeWav(r).substr(0, 50)));
}

TEST(SfxgenTool, ABadRecipeGivesOneErrorNamingTheFileAndFails) {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folder.
    fs::path dir = fs::temp_directory_path() / ("sfxgen-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path bad = dir / "broken_click.json", out = dir / "broken_click.wav";
    std::ofstream(bad) << R"({"layers": [{"wave": "sqare", "length": 0.1}]})";
    // The quotes allow for spaces in the paths. popen reads standard output alone, so 2>&1 is
    // needed to catch the error message as well.
    std::string cmd =
        std::string("\"") + SFXGEN_PATH + "\" \"" + bad.string() + "\" \"" + out.string() + "\" 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string output;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) output += buf;
    int status = pclose(p);
    EXPECT_NE(status, 0);
    // A single newline means a single line of output, so one mistake does not set off further
    // messages.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("broken_click.json"), std::string::npos) << output;
    EXPECT_NE(output.find("layers[0].wave"), std::string::npos) << output;
    // A failed run must not leave a sound file that a later build step could take for a finished
    // one.
    EXPECT_FALSE(fs::exists(out));
    fs::remove_all(dir);
}

// Every recipe in the game is built, and its clip is sound: no clipping, no DC, sensible length,
// no click at the ends (one-shots fade, loops join seamlessly).
TEST(SfxgenAssets, EveryBuiltClipIsCleanAndTheGameHasItsSounds) {
    // Names come from the recipes in the source tree and clips from the asset folder, so a recipe
    // whose clip was not built fails the decode below.
    fs::path recipes = fs::path(CLAIMDESK_SOURCE_DIR) / "assets/audio";
    fs::path built = fs::path(CLAIMDESK_ASSET_DIR) / "audio";
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(recipes))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    // A directory is listed in no fixed order; sorting keeps the order of checks and messages the
    // same from run to run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto recipe = nlohmann::json::parse(ReadAll(recipes / (name + ".json")));
        bool loop = recipe.value("loop", false);
        auto pcm = DecodeWav(ReadAll(built / (name + ".wav")));
        ASSERT_TRUE(pcm) << "missing or unreadable " << (built / (name + ".wav"));
        ASSERT_EQ(pcm->sampleRate, 44100);
        double seconds = static_cast<double>(pcm->Frames()) / pcm->sampleRate;
        EXPECT_GE(seconds, 0.02);
        EXPECT_LE(seconds, name.rfind("music_", 0) == 0 ? 40.0 : 5.0);
        int peak = 0;
        double sum = 0;
        int maxStep = 0;
        const auto& s = pcm->samples;
        for (size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
            sum += s[i];
            // Compares with the sample one frame earlier in the same channel; the first frame has
            // no such neighbour.
            if (i >= static_cast<size_t>(pcm->channels))
                maxStep = std::max(maxStep, std::abs(s[i] - s[i - pcm->channels]));
        }
        // Full scale is 32767, so the loudest sample has to stay about 0.2 dB below it.
        EXPECT_LT(peak, 32000) << "clips";
        EXPECT_GT(peak, 1000) << "nearly silent";
        EXPECT_LT(std::abs(sum / s.size()), 30) << "DC offset";
        for (int c = 0; c < pcm->channels; ++c) {
            // Takes the first and last sample of channel c. With two channels and 8 samples,
            // channel 1 uses indexes 1 and 7.
            int first = s[c], last = s[s.size() - pcm->channels + c];
            // A loop may jump at the seam as far as it does elsewhere within the clip, while a
            // one-shot has to begin and end close to silence.
            if (loop)
                EXPECT_LE(std::abs(first - last), maxStep) << "the loop seam clicks";
            else
                EXPECT_LT(std::max(std::abs(first), std::abs(last)), 100) << "an end clicks";
        }
    }
    auto has = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    // The loop above checks just the recipes it finds, so a deleted one would go unnoticed there.
    // This list names sounds that must exist.
    for (const char* n :
         {"ui_click",      "ui_hover",     "error_buzz", "item_pickup",  "item_drop",    "item_trash",
          "conveyor_hum",  "truck",        "truck_horn", "poof",         "coin",         "money_tap",
          "wrong_item",    "footsteps",    "phone_ring", "spray_hiss",   "thief_grunt",  "journal_open",
          "journal_close", "stamp",        "bomb_tick",  "bomb_explode", "sponge_scrub", "zipper",
          "paper_rustle",  "day_end_bell", "game_over",  "success",      "music_day",    "music_menu"})
        EXPECT_TRUE(has(n)) << n;
    for (int d = 0; d <= 9; ++d) EXPECT_TRUE(has("dial_" + std::to_string(d)));
    EXPECT_GE(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.rfind("voice_", 0) == 0; }),
              6);
    // Music has to last at least 20 s, where the general check above accepts anything from 0.02 s.
    for (const char* music : {"music_day", "music_menu"}) {
        auto pcm = DecodeWav(ReadAll(built / (std::string(music) + ".wav")));
        ASSERT_TRUE(pcm);
        double seconds = static_cast<double>(pcm->Frames()) / pcm->sampleRate;
        EXPECT_GE(seconds, 20) << music;
        EXPECT_LE(seconds, 40) << music;
    }
}
