/*
 * Renders a Recipe to samples. Render flattens free layers and track notes into one list of layers
 * with absolute times, turns each into a mono stretch with RenderLayer, does the same for babbles
 * with RenderBabble, and lets Mix sum them into one interleaved buffer. Trimming, fades, offset
 * removal and peak scaling follow in that order, each working on the result of the one before.
 * Oscillator, Biquad and Noise carry state from sample to sample and are created anew for each
 * layer or syllable. All randomness comes from seeds, so equal recipes give equal output.
 */
#include "tools/sfxgen/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace sfxgen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Correction that rounds off a waveform's jump to lessen aliasing. t is the phase since the jump,
// from 0 to 1, and dt the phase step per sample; only the samples within one step of the jump are
// changed. It runs from 0 up to 1 just before the jump and from -1 back to 0 just after, so a saw
// passes through 0 instead of leaping from 1 to -1.
double PolyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Mixes seeds so that neighbouring indices give unrelated noise.
uint32_t MixSeed(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    // 0 must not come out: the shifts and xors of Noise would stay at 0 for good, and a layer seed
    // of 0 means unset.
    return h ? h : 1;
}

// A mono stretch of sound placed at a frame of the output.
struct Placed {
    int64_t startFrame = 0;
    double pan = 0;
    std::vector<float> mono;
};

// Sums mono stretches into one buffer, interleaved left and right for two channels. With wrap,
// frames beyond either end come round to the other, so the tail of a loop sounds over its start;
// without it they are dropped.
class Mix {
  public:
    Mix(size_t frames, int channels, bool wrap) : frames_(frames), channels_(channels), wrap_(wrap) {
        buf_.assign(frames * channels, 0.f);
    }
    void Add(const Placed& p) {
        // An empty buffer would make the modulo below divide by zero.
        if (frames_ == 0) return;
        double pan = std::clamp(p.pan, -1.0, 1.0);
        // The side panned towards stays at full level and the other drops: pan 0.5 gives left 0.5
        // and right 1, pan 0 gives 1 on both. Mono output ignores pan.
        float gl = channels_ == 2 ? static_cast<float>(std::min(1.0, 1 - pan)) : 1.f;
        float gr = static_cast<float>(std::min(1.0, 1 + pan));
        for (size_t k = 0; k < p.mono.size(); ++k) {
            int64_t i = p.startFrame + static_cast<int64_t>(k);
            if (wrap_) {
                // In a loop of 1000 frames, frame 1010 lands on 10. The remainder of a negative
                // number is negative in C++, hence the correction on the next line.
                i %= static_cast<int64_t>(frames_);
                if (i < 0) i += static_cast<int64_t>(frames_);
            } else if (i < 0 || i >= static_cast<int64_t>(frames_)) {
                continue;
            }
            if (channels_ == 2) {
                buf_[i * 2] += p.mono[k] * gl;
                buf_[i * 2 + 1] += p.mono[k] * gr;
            } else {
                buf_[i] += p.mono[k];
            }
        }
    }
    std::vector<float>& Samples() { return buf_; }

  private:
    size_t frames_;
    int channels_;
    bool wrap_;
    std::vector<float> buf_;
};

// Pitch in Hz at t seconds into the layer: detune first, then the sweep, then vibrato around the
// swept pitch. Detune is in cents, so 1200 doubles the frequency.
double LayerFrequency(const Layer& l, double t) {
    double f = l.freq * std::pow(2.0, l.detune / 1200.0);
    if (l.sweep) {
        // A ratio is taken from the already detuned start, while an absolute target has to be
        // detuned here to keep the interval between both ends.
        double to = l.sweep->ratio ? f * *l.sweep->ratio : l.sweep->to * std::pow(2.0, l.detune / 1200.0);
        // The sweep reaches its target at u = 1 and stays there; a time of 0 starts on the target.
        // Halfway from 400 to 100 Hz, the exponential curve gives 200 and the linear one 250.
        double u = l.sweep->time > 0 ? std::min(1.0, t / l.sweep->time) : 1.0;
        if (l.sweep->exponential && f > 0 && to > 0)
            f = f * std::pow(to / f, u);
        else
            f = f + (to - f) * u;
    }
    if (l.vibrato.rate > 0) f *= 1 + l.vibrato.depth * std::sin(kTwoPi * l.vibrato.rate * t);
    return std::max(0.0, f);
}

// Moves by equal ratios over the layer's duration: from 200 to 800 Hz the midpoint is 400. The
// floor of 1 keeps the division finite.
double FilterCutoff(const Filter& f, double u) {
    if (!f.cutoffEnd) return f.cutoff;
    double a = std::max(1.0, f.cutoff), b = std::max(1.0, *f.cutoffEnd);
    return a * std::pow(b / a, std::clamp(u, 0.0, 1.0));
}

// Renders one layer; `flat` means it spans a whole loop at constant level and must join seamlessly.
std::vector<float> RenderLayer(const Layer& l, bool flat, size_t flatFrames) {
    // The release follows the held time, so the buffer needs room for both; a flat layer has no
    // release and fills exactly the loop.
    size_t frames =
        flat ? flatFrames : static_cast<size_t>(std::ceil((l.length + l.env.release) * kSampleRate));
    std::vector<float> out(frames);
    std::vector<Biquad> filters(l.filters.size());
    // Coefficients are worked out again every 16 samples to save sines and cosines. Set leaves the
    // filter's history alone, so the sound runs on across the change.
    const int kCoefStep = 16;
    auto run = [&](bool keep) {
        // A new oscillator per pass makes both passes produce the same wave, while the filters
        // outside the lambda keep their history from the first pass into the second.
        Oscillator osc(l.wave, l.seed);
        for (size_t n = 0; n < frames; ++n) {
            double t = static_cast<double>(n) / kSampleRate;
            double u = frames > 1 ? static_cast<double>(n) / (frames - 1) : 0;
            if (n % kCoefStep == 0)
                for (size_t i = 0; i < filters.size(); ++i)
                    filters[i].Set(l.filters[i].type, FilterCutoff(l.filters[i], u), l.filters[i].q);
            float s = osc.Next(LayerFrequency(l, t), l.duty);
            for (auto& f : filters) s = f.Process(s);
            double amp = l.volume * (flat ? 1.0 : l.env.Level(t, l.length));
            // Tremolo only lowers the level: with a depth of 0.4 the gain swings between 0.6 and
            // 1.
            if (l.tremolo.rate > 0)
                amp *= 1 - l.tremolo.depth * (0.5 + 0.5 * std::sin(kTwoPi * l.tremolo.rate * t));
            if (keep) out[n] = static_cast<float>(s * amp);
        }
    };
    // A seamless loop needs the filters in their steady state at the seam: run one pass first.
    if (flat && !filters.empty()) run(false);
    run(true);
    return out;
}

// Frequencies of a whole-loop layer rounded to whole cycles so that the seam does not click.
Layer SnapToLoop(Layer l, double loopSeconds) {
    // Rounds to a whole number of cycles per loop, at least one. On a loop of 2 s, 440.3 Hz makes
    // 880.6 cycles, which becomes 881 and so 440.5 Hz. Zero is passed through, so vibrato or
    // tremolo that is off stays off.
    auto snap = [&](double hz) {
        return hz <= 0 ? hz : std::max(1.0, std::round(hz * loopSeconds)) / loopSeconds;
    };
    double f = l.freq * std::pow(2.0, l.detune / 1200.0);
    l.freq = snap(f);
    // Detune is now part of freq, and LayerFrequency would otherwise add it a second time. The
    // sweep goes too, as it would end on another pitch than it began with.
    l.detune = 0;
    l.sweep.reset();
    l.vibrato.rate = snap(l.vibrato.rate);
    l.tremolo.rate = snap(l.tremolo.rate);
    return l;
}

// Speaks the syllables one after another, each a short puff of filtered noise followed by a saw
// through three band-pass filters that glide from one vowel to another. The values drawn from rnd
// depend on the order of the calls, so adding, removing or moving a draw changes what an existing
// seed sounds like.
std::vector<float> RenderBabble(const Babble& b, uint32_t seed) {
    Noise rnd(seed);
    double syllableTime = 1.0 / std::max(0.5, b.rate);
    // A syllable lasts at most 1.15 times its nominal length, so 1.2 plus 0.2 s leaves room for
    // all of them. BabbleSeconds uses the same sum for the clip's length, and the two must agree.
    size_t total = static_cast<size_t>(std::ceil((b.syllables * syllableTime * 1.2 + 0.2) * kSampleRate));
    std::vector<float> out(total);
    const std::string vowels = b.vowels.empty() ? std::string("a") : b.vowels;
    double cursor = 0;
    for (int s = 0; s < b.syllables; ++s) {
        double dur = syllableTime * rnd.Range(0.8, 1.15);
        // The voice fills 72 percent of the syllable; the rest is a gap before the next one.
        double voiced = dur * 0.72;
        // Runs from 0 at the first syllable to 1 at the last, so the full rise is reached on the
        // last; a single syllable gets none.
        double progress = b.syllables > 1 ? static_cast<double>(s) / (b.syllables - 1) : 0;
        double pitch = b.pitch * (1 + rnd.Range(-b.pitchSpread, b.pitchSpread)) * (1 + b.rise * progress);
        double f1[3], f2[3];
        VowelFormants(vowels[rnd.NextBits() % vowels.size()], f1);
        VowelFormants(vowels[rnd.NextBits() % vowels.size()], f2);
        double onset = b.breath > 0 ? rnd.Range(0.012, 0.03) : 0;
        double consonantHz = rnd.Range(2500, 5000);
        size_t start = static_cast<size_t>(cursor * kSampleRate);
        size_t len = static_cast<size_t>((onset + voiced + 0.05) * kSampleRate);

        // Each syllable takes its own pair of seeds, s * 3 + 1 and s * 3 + 2, so no two share
        // their breath noise by index.
        Oscillator glottis(Wave::Saw, MixSeed(seed, s * 3 + 1));
        Noise breath(MixSeed(seed, s * 3 + 2));
        Biquad formant[3], hiss;
        hiss.Set(FilterType::HighPass, consonantHz, 0.9);
        const double gains[3] = {1.0, 0.55, 0.25};
        Envelope env{0.015, 0.0, 1.0, 0.045};
        for (size_t n = 0; n < len && start + n < total; ++n) {
            double t = static_cast<double>(n) / kSampleRate;
            double tv = t - onset;  // time into the vowel
            float sample = 0;
            if (t < onset) {
                // Half a sine wave: the puff starts and ends at zero and so does not click.
                double a = std::sin(std::numbers::pi * t / onset);
                sample += static_cast<float>(hiss.Process(breath.Next()) * a * b.breath);
            }
            if (tv >= 0) {
                if (n % 32 == 0) {
                    double u = std::clamp(tv / voiced, 0.0, 1.0);
                    // Smooths the glide so that it starts and stops gently: 0.25 becomes about
                    // 0.16, while 0, 0.5 and 1 stay.
                    u = u * u * (3 - 2 * u);
                    for (int k = 0; k < 3; ++k) {
                        double f = (f1[k] + (f2[k] - f1[k]) * u) * b.formantShift;
                        // Dividing the centre by a width in Hz gives q, so the three bands are 60,
                        // 90 and 120 Hz wide wherever their centres move.
                        formant[k].Set(FilterType::BandPass, f, f / (60.0 + 30.0 * k));
                    }
                }
                // A falling contour inside each syllable with a slight wobble sounds like talking.
                double hz = pitch * (1.04 - 0.1 * std::clamp(tv / voiced, 0.0, 1.0)) *
                            (1 + 0.01 * std::sin(kTwoPi * 5.5 * tv));
                float src = glottis.Next(hz) + 0.04f * breath.Next();
                float v = 0;
                for (int k = 0; k < 3; ++k) v += static_cast<float>(formant[k].Process(src) * gains[k]);
                // A saw's harmonic near F1 is weaker the lower the voice; make that up so every
                // voice speaks at a similar level.
                double makeup = 0.6 * f1[0] * b.formantShift / std::max(40.0, hz);
                // The gate ends one release early, so the voice has died away at the end of its
                // voiced part.
                sample += static_cast<float>(v * makeup * env.Level(tv, voiced - env.release));
            }
            out[start + n] += static_cast<float>(sample * b.volume);
        }
        // Advances by the syllable's own duration, not by len. Where a stretch reaches into the
        // next syllable, the += above adds the two.
        cursor += dur;
    }
    // Drops the unused part of the generous buffer, leaving 0.1 s after the last syllable.
    size_t used = std::min(total, static_cast<size_t>((cursor + 0.1) * kSampleRate));
    out.resize(used);
    return out;
}

double BabbleSeconds(const Babble& b) {
    return b.syllables / std::max(0.5, b.rate) * 1.2 + 0.2;
}

// Makes the layer for one note from an instrument's layer. A noteHz of 0, a hit, keeps the layer's
// own frequency; otherwise ratio scales the note, so 220 Hz with ratio 2 sounds at 440. A length
// or seed set on the layer wins over the note's gate and the derived seed, volumes multiply, and
// pans add up within -1 to 1.
Layer NoteLayer(const Layer& proto, double noteHz, double startSec, double gateSec, double velocity,
                double trackVolume, double trackPan, uint32_t seed) {
    Layer l = proto;
    if (noteHz > 0) l.freq = noteHz * proto.ratio;
    l.start = startSec + proto.start;
    if (proto.length <= 0) l.length = gateSec;
    l.volume = proto.volume * velocity * trackVolume;
    l.pan = std::clamp(proto.pan + trackPan, -1.0, 1.0);
    l.seed = proto.seed ? proto.seed : seed;
    return l;
}

}  // namespace

// The three shifts act on the state in turn, so their order is part of the sequence that a seed
// stands for.
uint32_t Noise::NextBits() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float Noise::Next() {
    // The upper 24 bits, 0 to 16777215, are mapped onto -1 to 1 with both ends included.
    return static_cast<float>((NextBits() >> 8) / 8388607.5 - 1.0);
}

double Noise::Range(double lo, double hi) {
    return lo + (hi - lo) * ((NextBits() >> 8) / 16777215.0);
}

// Level at t seconds for a sound let go at gate. Attack rises in a straight line, while decay and
// release fall along a squared curve, so halfway through the release a quarter of the level is
// left.
double Envelope::Level(double t, double gate) const {
    if (t < 0) return 0;
    auto held = [&](double x) {
        if (x < attack) return attack > 0 ? x / attack : 1.0;
        x -= attack;
        if (x < decay) {
            double r = 1 - x / decay;
            return sustain + (1 - sustain) * r * r;
        }
        return sustain;
    };
    gate = std::max(0.0, gate);
    if (t < gate) return held(t);
    double r = t - gate;
    if (r >= release) return 0;
    double k = 1 - r / release;
    // The release starts from the level reached at the gate. If a note is let go halfway through
    // its attack, it fades from 0.5 rather than jumping to the sustain level.
    return held(gate) * k * k;
}

// Works out the coefficients for a cutoff and q without touching the history, so it may be called
// in the middle of a sound.
void Biquad::Set(FilterType type, double cutoffHz, double q) {
    // Staying below half the sample rate keeps the sine positive, and with it alpha, which the
    // filter needs to stay stable. The floor on q keeps the division finite.
    double fc = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
    q = std::max(0.05, q);
    double w0 = kTwoPi * fc / kSampleRate;
    double c = std::cos(w0), alpha = std::sin(w0) / (2 * q);
    double a0 = 1 + alpha;
    double b0, b1, b2;
    switch (type) {
        case FilterType::LowPass:
            b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
            break;
        case FilterType::HighPass:
            b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
            break;
        // Band-pass with a gain of 1 at its centre whatever the q, so a narrow band does not get
        // louder there.
        default:
            b0 = alpha, b1 = 0, b2 = -alpha;
            break;
    }
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
    a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
}

float Biquad::Process(float x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must be shifted before the newer ones are overwritten.
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return static_cast<float>(y);
}

// Returns the sample at the present phase, then advances it. The step is held below half a cycle
// per sample, the highest pitch the sample rate can carry.
float Oscillator::Next(double hz, double duty) {
    double dt = std::clamp(hz / kSampleRate, 0.0, 0.49);
    double p = phase_;
    double v = 0;
    switch (wave_) {
        case Wave::Sine:
            v = std::sin(kTwoPi * p);
            break;
        case Wave::Saw:
            v = 2 * p - 1 - PolyBlep(p, dt);
            break;
        case Wave::Square: {
            duty = std::clamp(duty, 0.01, 0.99);
            // The wave jumps up at phase 0 and down at duty, so it needs one correction for each
            // with opposite signs. The fmod gives the phase since the fall: with duty 0.25 and p
            // 0.3 it is 0.05.
            v = (p < duty ? 1.0 : -1.0) + PolyBlep(p, dt) - PolyBlep(std::fmod(p + 1 - duty, 1.0), dt);
            break;
        }
        case Wave::Triangle:
            // Starts at 0, peaks at 1 for p 0.25 and reaches -1 at 0.75, in step with the sine. It
            // has no jumps, so it gets no correction.
            v = 1 - 4 * std::abs(std::fmod(p + 0.25, 1.0) - 0.5);
            break;
        case Wave::Noise:
            v = noise_.Next();
            break;
    }
    phase_ += dt;
    if (phase_ >= 1) phase_ -= std::floor(phase_);
    return static_cast<float>(v);
}

// Reads a letter, any number of # or b, and an octave that may be negative; anything else gives
// nullopt. C#5 is semitone 1 in octave 5, so midi is 6 * 12 + 1 = 73, four above A4 at 69, or
// about 554.4 Hz. A flat may cross the octave: Cb4 comes out as B3.
std::optional<double> NoteFrequency(const std::string& name) {
    static const int kOffsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2) return std::nullopt;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kOffsets[letter - 'A'];
    size_t i = 1;
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) semitone += name[i++] == '#' ? 1 : -1;
    if (i >= name.size()) return std::nullopt;
    bool negative = name[i] == '-';
    if (negative) ++i;
    if (i >= name.size()) return std::nullopt;
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
        octave = octave * 10 + (name[i] - '0');
        // Checked after each digit, so a long row of digits cannot overflow the int.
        if (octave > 10) return std::nullopt;
    }
    if (negative) octave = -octave;
    int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Fills out with the first three formants in Hz. For an unknown vowel it returns false and leaves
// out untouched.
bool VowelFormants(char vowel, double out[3]) {
    struct V {
        char c;
        double f[3];
    };
    static const V kTable[] = {
        {'a', {800, 1200, 2500}}, {'e', {450, 1900, 2600}}, {'i', {300, 2300, 3000}}, {'o', {480, 850, 2600}},
        {'u', {330, 750, 2400}},  {'y', {300, 1700, 2300}}, {'@', {550, 1500, 2500}},
    };
    for (const auto& v : kTable)
        if (v.c == vowel) {
            std::copy(v.f, v.f + 3, out);
            return true;
        }
    return false;
}

Rendered Render(const Recipe& r) {
    const double beat = 60.0 / r.bpm;
    // Every sound event, as a layer with absolute times.
    std::vector<Layer> events = r.layers;
    // Only layers without a seed of their own get one, derived from the recipe's seed and their
    // index.
    for (size_t li = 0; li < events.size(); ++li)
        if (!events[li].seed) events[li].seed = MixSeed(r.seed, static_cast<uint32_t>(li));
    for (size_t ti = 0; ti < r.tracks.size(); ++ti) {
        const Track& tr = r.tracks[ti];
        auto it = std::find(r.instrumentNames.begin(), r.instrumentNames.end(), tr.instrument);
        if (it == r.instrumentNames.end()) continue;
        const Instrument& ins = r.instrumentList[it - r.instrumentNames.begin()];
        // Counts the events of the whole track across repeats, so that repeated notes do not
        // replay the same noise.
        uint32_t n = 0;
        for (int rep = 0; rep < tr.repeat; ++rep)
            for (const Note& note : tr.notes) {
                // A note on beat 2 in the second round of an 8-beat phrase placed at beat 4 falls
                // on beat 14, which is 7 s at 120 bpm.
                double startSec = (tr.at + rep * tr.lengthBeats + note.beat) * beat;
                double gateSec = note.beats * beat * ins.gate;
                for (double hz : note.freqs)
                    for (size_t li = 0; li < ins.layers.size(); ++li)
                        events.push_back(NoteLayer(ins.layers[li], hz, startSec, gateSec, note.velocity,
                                                   tr.volume, tr.pan,
                                                   MixSeed(MixSeed(r.seed, 1000 + ti), n++ * 31 + li)));
            }
    }

    // A set length is final. Otherwise the clip is first made long enough for the latest possible
    // end of any sound.
    double end = r.length;
    if (end <= 0) {
        for (const Layer& l : events) end = std::max(end, l.start + l.length + l.env.release);
        for (const Babble& b : r.babbles) end = std::max(end, b.start + BabbleSeconds(b));
        if (r.loop) {  // a loop without a length ends where its tracks end, tails wrapping round
            double beats = 0;
            for (const Track& t : r.tracks) beats = std::max(beats, t.at + t.repeat * t.lengthBeats);
            if (beats > 0) end = beats * beat;
        }
    }
    size_t frames = static_cast<size_t>(std::llround(end * kSampleRate));
    Mix mix(frames, r.channels, r.loop);

    for (const Layer& l : events) {
        bool whole = l.length <= 0;
        Layer use = l;
        // Uses the rounded frame count rather than end, so the whole cycles fit the buffer that is
        // really looped.
        if (whole && r.loop) use = SnapToLoop(l, static_cast<double>(frames) / kSampleRate);
        // Holds the layer until its release just fits: in a 2 s clip, a start at 0.5 and a release
        // of 0.3 leave 1.2 s.
        if (whole && !r.loop) use.length = std::max(0.0, end - l.start - l.env.release);
        Placed p;
        p.startFrame = std::llround(l.start * kSampleRate);
        p.pan = l.pan;
        p.mono = RenderLayer(use, whole && r.loop, frames);
        mix.Add(p);
    }
    for (size_t bi = 0; bi < r.babbles.size(); ++bi) {
        const Babble& b = r.babbles[bi];
        Placed p;
        p.startFrame = std::llround(b.start * kSampleRate);
        p.pan = b.pan;
        p.mono = RenderBabble(b, b.seed ? b.seed : MixSeed(r.seed, 5000 + static_cast<uint32_t>(bi)));
        mix.Add(p);
    }

    Rendered out;
    out.channels = r.channels;
    out.samples = std::move(mix.Samples());
    const int ch = r.channels;
    // A one-shot without a set length ends where it falls silent (-60 dB), not where its longest
    // envelope could have ended: a trailing hush would keep the source "playing" for nothing.
    if (!r.loop && r.length <= 0 && frames > 0) {
        float loudest = 0;
        for (float v : out.samples) loudest = std::max(loudest, std::abs(v));
        size_t last = 0;
        for (size_t i = 0; i < out.samples.size(); ++i)
            if (std::abs(out.samples[i]) > loudest * 0.001f) last = i / ch;
        // Keeps 5 ms past the last audible frame. Being measured against the loudest sample, the
        // cut does not depend on the level before the peak scaling below.
        size_t keep = std::min(frames, last + 1 + static_cast<size_t>(0.005 * kSampleRate));
        if (keep < frames) {
            frames = keep;
            out.samples.resize(frames * ch);
        }
    }
    // Fades keep one-shots from clicking at either end; a loop joins itself instead.
    std::vector<float> gain(frames, 1.f);
    if (!r.loop && frames > 1) {
        // Each fade has at least one frame, so the first and the last frame come out at zero. In a
        // clip shorter than both fades they overlap, and the gains multiply.
        size_t in = std::min(frames, static_cast<size_t>(std::max(1.0, r.fadeIn * kSampleRate)));
        size_t outF = std::min(frames, static_cast<size_t>(std::max(1.0, r.fadeOut * kSampleRate)));
        for (size_t i = 0; i < in; ++i) gain[i] = static_cast<float>(i) / in;
        for (size_t i = 0; i < outF; ++i) gain[frames - 1 - i] *= static_cast<float>(i) / outF;
    }
    // No DC offset: the offset removed is weighted by the fade, so the faded result averages zero.
    for (int c = 0; c < ch && frames > 0; ++c) {
        double weighted = 0, weights = 0;
        for (size_t i = 0; i < frames; ++i) weighted += gain[i] * out.samples[i * ch + c], weights += gain[i];
        float offset = weights > 0 ? static_cast<float>(weighted / weights) : 0.f;
        for (size_t i = 0; i < frames; ++i)
            out.samples[i * ch + c] = (out.samples[i * ch + c] - offset) * gain[i];
    }
    // Measured last, because the fades and the offset both change the peak. A peakDb of -6 scales
    // the loudest sample to about 0.5; a silent clip is left alone, as there is nothing to divide
    // by.
    float peak = 0;
    for (float s : out.samples) peak = std::max(peak, std::abs(s));
    if (peak > 1e-9f) {
        float g = static_cast<float>(std::pow(10.0, r.peakDb / 20.0) / peak);
        for (float& s : out.samples) s *= g;
    }
    return out;
}

}  // namespace sfxgen
