#pragma once
// Building blocks of the sound synthesiser: oscillators, envelopes, filters, seeded noise, and the
// renderer that turns a parsed recipe into a float sample buffer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sfxgen {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterType { LowPass, HighPass, BandPass };

// Deterministic white noise in [-1, 1]; the same seed always gives the same sequence.
class Noise {
  public:
    explicit Noise(uint32_t seed = 1) : state_(seed ? seed : 0x9E3779B9u) {}
    float Next();
    uint32_t NextBits();
    // Uniform in [lo, hi].
    double Range(double lo, double hi);

  private:
    uint32_t state_;
};

// Attack, decay, sustain level, release; the gate length is the time the key is held.
struct Envelope {
    double attack = 0.005;  // seconds from 0 to 1
    double decay = 0.0;     // seconds from 1 to sustain
    double sustain = 1.0;   // level while held, 0..1
    double release = 0.02;  // seconds from the level at gate end to 0
    // Level at time t (seconds) for a note held for gate seconds; 0 after gate + release.
    double Level(double t, double gate) const;
};

// Second-order filter (the usual biquad forms), coefficients may change every sample.
class Biquad {
  public:
    void Set(FilterType type, double cutoffHz, double q);
    float Process(float x);
    void Reset() { x1_ = x2_ = y1_ = y2_ = 0; }

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A band-limited oscillator (poly-BLEP square and saw) driven by an instantaneous frequency.
class Oscillator {
  public:
    Oscillator(Wave wave, uint32_t seed, double phase = 0) : wave_(wave), noise_(seed), phase_(phase) {}
    // Next sample for frequency hz; duty is the high fraction of a square (0..1).
    float Next(double hz, double duty = 0.5);

  private:
    Wave wave_;
    Noise noise_;
    double phase_;
};

// Equal-tempered frequency of a note name such as "A4" (440 Hz), "C#5", "Bb3"; nullopt if malformed.
std::optional<double> NoteFrequency(const std::string& name);

// ---- recipe model ----

struct Sweep {
    double to = 0;                // Hz
    std::optional<double> ratio;  // instead of `to`: a multiple of the starting frequency
    double time = 0;              // seconds to reach the target
    bool exponential = true;
};

struct Modulation {
    double rate = 0;   // Hz
    double depth = 0;  // vibrato: fraction of frequency; tremolo: fraction of amplitude
};

struct Filter {
    FilterType type = FilterType::LowPass;
    double cutoff = 1000;             // Hz at the layer start
    std::optional<double> cutoffEnd;  // Hz at the layer end (a filter sweep)
    double q = 0.707;
};

struct Layer {
    Wave wave = Wave::Sine;
    double freq = 440;  // Hz; inside an instrument, the pitch of a hit ("x")
    double ratio = 1;   // inside an instrument: multiple of the note frequency
    double detune = 0;  // cents
    double duty = 0.5;
    std::optional<Sweep> sweep;
    Modulation vibrato;
    Modulation tremolo;
    Envelope env;
    double volume = 1;
    double pan = 0;     // -1 left .. 1 right
    double start = 0;   // seconds
    double length = 0;  // gate seconds (release comes after); 0: the whole clip, or the note
    std::vector<Filter> filters;
    uint32_t seed = 0;  // 0: derived from the recipe seed and the layer index
};

struct Instrument {
    std::vector<Layer> layers;  // `ratio` follows the note, `start` is an offset from it
    double gate = 0.9;          // held fraction of each note's length
};

struct Note {
    double beat = 0;            // start, in beats from the track start
    double beats = 1;           // length in beats
    std::vector<double> freqs;  // empty: a rest; a hit uses {0} (the instrument's own pitch)
    double velocity = 1;
};

struct Track {
    std::string instrument;
    std::vector<Note> notes;
    double at = 0;  // start, in beats
    int repeat = 1;
    double volume = 1;
    double pan = 0;
    double lengthBeats = 0;  // one pass, in beats
};

// Formant "speech" for customer voices: a run of vowel syllables at a pitch.
struct Babble {
    double start = 0;
    int syllables = 5;
    double pitch = 180;         // Hz, glottal fundamental
    double pitchSpread = 0.15;  // fraction by which each syllable's pitch wanders
    double rate = 8;            // syllables per second
    std::string vowels = "aeiou";
    double formantShift = 1;  // scales the formant frequencies (smaller voices: > 1)
    double breath = 0.15;     // consonant noise at each syllable onset
    double rise = 0;          // pitch change over the phrase, fraction (questions rise)
    double volume = 1;
    double pan = 0;
    uint32_t seed = 0;
};

struct Recipe {
    std::string name;
    int channels = 1;
    double length = 0;  // seconds; 0: until the last sound has rung out
    bool loop = false;  // sounds past the end wrap to the start; no end fades
    double fadeIn = 0.002;
    double fadeOut = 0.01;
    double peakDb = -3;  // output is scaled so its peak sits here (dBFS)
    uint32_t seed = 1;
    double bpm = 120;
    std::vector<Layer> layers;
    std::vector<Instrument> instrumentList;
    std::vector<std::string> instrumentNames;
    std::vector<Track> tracks;
    std::vector<Babble> babbles;
};

// Interleaved float frames (channels per frame), peak normalised, DC removed, faded.
struct Rendered {
    int channels = 1;
    std::vector<float> samples;
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

Rendered Render(const Recipe& recipe);

// The vowel formant table used by Babble: F1, F2, F3 in Hz; false for an unknown vowel.
bool VowelFormants(char vowel, double out[3]);

}  // namespace sfxgen
