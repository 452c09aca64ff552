/*
 * Plays clips for audio sources through a backend that is either a real mixer or a silent
 * recorder. AudioClip finds or creates the sample data, AudioMixer turns group levels into gains,
 * and StartVoice puts both together into a voice that Audio::Update follows until the backend
 * reports its end. All of this shares one AudioState. Voices hold plain pointers to their source
 * and clip, so a source must stop its voices before it goes away, and replaced clips are retired
 * instead of freed.
 */
#include "Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "Assets.h"
#include "AudioSource.h"
#include "DataFolder.h"
#include "Engine.h"
#include "Log.h"
#include "Time.h"
#include "internal/AudioBackend.h"
#include "internal/AudioVoices.h"

namespace engine {

namespace {

using internal::VoiceId;

// One sound in progress. main separates a source's own clip from the one-shots it fires, which do
// not loop and can outlast a stop of the main sound.
struct Voice {
    VoiceId id = 0;
    const AudioSource* owner = nullptr;
    const AudioClip* clip = nullptr;
    float scale = 1;
    float pitch = 1;
    bool loop = false;
    bool main = false;
    float gain = 0;  // last gain sent to the backend
};

struct Group {
    std::string name, parent;
    float decibels = 0;
};

struct AudioState {
    std::unique_ptr<internal::AudioBackend> backend;
    std::string clipDir;  // empty: Assets::Path("audio/")
    std::vector<Voice> voices;
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips;  // null entry: known missing
    std::vector<Group> groups;
    std::unordered_map<std::string, std::string> exposed;  // parameter -> group
    std::unordered_set<std::string> badGroups;             // unknown group names already reported
    std::vector<std::unique_ptr<AudioClip>> retired;       // replaced clips that sources may still hold
    double now = 0;
    bool simulateLoss = false;
    std::function<void(const SoundEvent&)> listener;
};

// Never destroyed: sources torn down by static destructors after main may still call in.
AudioState& S() {
    static AudioState* s = new AudioState;
    return *s;
}

void DefaultGroups() {
    auto& s = S();
    s.groups = {{"Master", "", 0}, {"Music", "Master", 0}, {"SFX", "Master", 0}, {"Speech", "Master", 0}};
    s.exposed = {{"MasterVolume", "Master"}};
}

// Fills in the default groups on first use. The pointer leads into the groups vector, so it must
// not be kept across an AddGroup or a Reset.
Group* FindGroup(const std::string& name) {
    if (S().groups.empty()) DefaultGroups();
    for (auto& g : S().groups)
        if (g.name == name) return &g;
    return nullptr;
}

// Creates a silent recorder when there is no backend, so calls before Init or after Shutdown still
// work.
internal::AudioBackend& Backend() {
    auto& s = S();
    if (!s.backend) s.backend = internal::MakeRecordingBackend(S().now);
    return *s.backend;
}

// Source volume 0.5, one-shot scale 0.5 and group gain 0.5 give 0.125. The volume is limited to
// 0..1, but the scale and the group gain may exceed 1.
float GainOf(const Voice& v) {
    const AudioSource* o = v.owner;
    if (!o || o->mute) return 0;
    return std::clamp(o->volume, 0.0f, 1.0f) * v.scale * AudioMixer::GroupGain(o->outputAudioMixerGroup);
}

void Tell(const Voice& v, bool started) {
    auto& s = S();
    if (!s.listener || !v.clip) return;
    SoundEvent e;
    e.started = started;
    e.clip = v.clip->Name();
    if (v.owner) {
        e.group = v.owner->soundGroup;
        e.object = v.owner->gameObject().Path();
    }
    // A start reports the gain just handed to the backend; an end computes it afresh, since volume
    // or mixer levels may have changed since the last Update.
    e.gain = started ? v.gain : GainOf(v);
    e.oneShot = !v.main;
    s.listener(e);
}

// Infinite and NaN pitches become normal speed, because clamp alone would let a NaN through.
float ClampPitch(float p) {
    return std::isfinite(p) ? std::clamp(p, 0.05f, 3.0f) : 1.0f;
}

// Moves every sounding voice onto a silent recorder, so sources keep their playing state.
void SwitchToSilence(const std::string& why) {
    auto& s = S();
    Log::Warning(why + "; the game goes on without sound");
    if (s.backend) s.backend->ForgetClips();
    s.backend = internal::MakeRecordingBackend(S().now);
    for (Voice& v : s.voices) {
        internal::VoiceParams p{v.gain, v.pitch, v.loop, !v.main,
                                v.owner ? v.owner->outputAudioMixerGroup : ""};
        // The new backend gives out its own ids, so the old ones are replaced here. Voices it
        // refuses, with id 0, are dropped below without telling the listener.
        v.id = s.backend->Start(*v.clip, p);
    }
    std::erase_if(s.voices, [](const Voice& v) { return v.id == 0; });
}

// Walks the chunk headers only (seeking past bodies), so a long clip is not read to be found.
bool ReadWavHeader(std::istream& in, uint64_t fileSize, int& channels, int& rate, uint64_t& dataOffset,
                   uint64_t& dataBytes, std::string& why) {
    unsigned char b[16];
    // Both readers take little-endian numbers from b, so they refer to whatever the latest read
    // call loaded.
    auto u32 = [&](int at) {
        return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
               static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
    };
    auto u16 = [&](int at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); };
    auto read = [&](uint64_t at, int n) {
        in.clear();
        in.seekg(static_cast<std::streamoff>(at));
        return static_cast<bool>(in.read(reinterpret_cast<char*>(b), n));
    };
    if (fileSize < 12 || !read(0, 12) || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return why = "not a WAV file", false;
    bool format = false;
    for (uint64_t at = 12; at + 8 <= fileSize;) {
        if (!read(at, 8)) return why = "truncated", false;
        char id[4];
        std::memcpy(id, b, 4);
        uint64_t size = u32(4);
        uint64_t body = at + 8;
        // Subtracting from fileSize, rather than adding size to body, cannot overflow; the loop
        // condition has already ensured that body is not past the end.
        if (size > fileSize - body) return why = "truncated", false;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            // Only the first 16 bytes are needed; a longer format chunk is accepted and the rest
            // skipped.
            if (size < 16 || !read(body, 16)) return why = "bad format chunk", false;
            if (u16(0) != 1 || u16(14) != 16) return why = "not 16-bit PCM", false;
            channels = u16(2);
            rate = static_cast<int>(u32(4));
            if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000)
                return why = "unsupported layout", false;
            format = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            // The channel count from the format chunk is needed below to round the data size to
            // whole frames.
            if (!format) return why = "data before format", false;
            dataOffset = body;
            // Drops a trailing partial frame: 7 bytes of stereo hold 3 samples, which is 1 whole
            // frame, so 4 bytes remain.
            dataBytes = size / 2 / channels * channels * 2;
            return true;
        }
        // RIFF chunks are padded to even sizes: a 5 byte body at 20 is followed by the next header
        // at 26.
        at = body + size + (size & 1);
    }
    return why = "no sound data", false;
}

// Clip names come from scene data; they name a file inside the audio folder and nothing else.
bool SafeName(const std::string& n) {
    // Subfolders such as "ui/click" are allowed. Any ".." is refused, even inside a longer name
    // like "a..b".
    return !n.empty() && n.find("..") == std::string::npos && n.front() != '/' &&
           n.find('\\') == std::string::npos;
}

}  // namespace

// ---- clips ----

float AudioClip::length() const {
    return frequency_ > 0 ? static_cast<float>(samples()) / frequency_ : 0;
}
int64_t AudioClip::samples() const {
    return frames_;
}

// Find reads only the header, so the first call here for a file clip reads its samples from disk.
const std::vector<int16_t>& AudioClip::data() const {
    if (!loaded_) LoadSamples();
    return data_;
}

// On failure data_ stays empty, while samples() and length() keep reporting what the header
// promised.
bool AudioClip::LoadSamples() const {
    loaded_ = true;  // one attempt: a clip whose file went bad is reported once, then stays silent
    std::ifstream in(path_, std::ios::binary);
    std::vector<char> raw(dataBytes_);
    in.seekg(static_cast<std::streamoff>(dataOffset_));
    if (!in || !in.read(raw.data(), static_cast<std::streamsize>(raw.size()))) {
        Log::Error("audio clip '" + name_ + "' cannot be read any more (" + path_ + ")");
        return false;
    }
    data_.resize(raw.size() / 2);
    for (size_t i = 0; i < data_.size(); ++i)
        data_[i] = static_cast<int16_t>(static_cast<unsigned char>(raw[i * 2]) |
                                        static_cast<unsigned char>(raw[i * 2 + 1]) << 8);
    return true;
}

// Returns the cached result, including a remembered failure as null, so a file added after a miss
// is not noticed while that entry stays in the map.
AudioClip* AudioClip::Find(const std::string& name) {
    auto& clips = S().clips;
    if (auto it = clips.find(name); it != clips.end()) return it->second.get();
    std::string path = Audio::ClipDirectory() + name + ".wav";
    std::unique_ptr<AudioClip> clip;
    if (!SafeName(name)) {
        Log::Error("audio clip name '" + name + "' is not a plain name inside the audio folder");
    } else if (std::ifstream in(path, std::ios::binary | std::ios::ate); !in) {
        Log::Error("missing audio clip '" + name + "' (" + path + ")");
    } else {
        auto c = std::make_unique<AudioClip>();
        std::string why;
        // The stream was opened at its end, so tellg gives the file size; the header reader seeks
        // for itself afterwards.
        const auto size = static_cast<uint64_t>(std::max<std::streamoff>(0, in.tellg()));
        if (ReadWavHeader(in, size, c->channels_, c->frequency_, c->dataOffset_, c->dataBytes_, why)) {
            c->name_ = name;
            c->path_ = path;
            c->frames_ = static_cast<int64_t>(c->dataBytes_ / 2 / c->channels_);
            c->loaded_ = false;
            clip = std::move(c);
        } else {
            Log::Error("audio clip '" + name + "' cannot be read: " + why + " (" + path + ")");
        }
    }
    auto& slot = clips[name];  // a miss is remembered too, so it is reported once
    slot = std::move(clip);
    return slot.get();
}

AudioClip* AudioClip::Create(const std::string& name, std::vector<int16_t> samples, int channels,
                             int frequency) {
    auto& s = S();
    // A replaced clip retires: sources and voices may still hold it.
    if (auto it = s.clips.find(name); it != s.clips.end() && it->second)
        s.retired.push_back(std::move(it->second));
    auto c = std::make_unique<AudioClip>();
    c->name_ = name;
    c->channels_ = std::clamp(channels, 1, 2);
    c->frequency_ = std::max(1, frequency);
    c->data_ = std::move(samples);
    // Cuts an incomplete last frame: 5 stereo samples become 4. It relies on channels_ having been
    // clamped to at least 1 above.
    c->data_.resize(c->data_.size() / c->channels_ * c->channels_);
    c->frames_ = static_cast<int64_t>(c->data_.size()) / c->channels_;
    AudioClip* raw = c.get();
    s.clips[name] = std::move(c);
    return raw;
}

// The backend and the voices let go before the clips are freed, as voices point at clips. Every
// AudioClip pointer obtained earlier is invalid afterwards, retired ones included.
void AudioClip::UnloadAll() {
    auto& s = S();
    if (s.backend) s.backend->ForgetClips();
    s.voices.clear();
    s.clips.clear();
    s.retired.clear();
}

// ---- mixer ----

float AudioMixer::DecibelsToLinear(float db) {
    // NaN and both infinities give silence. Otherwise 0 dB gives 1 and 20 dB gives 10.
    if (!std::isfinite(db) || db <= kSilenceDecibels) return 0;
    return std::pow(10.0f, db / 20.0f);
}

float AudioMixer::LinearToDecibels(float linear) {
    // Written as a negation so that NaN lands here too, along with zero and negative values.
    if (!(linear > 0)) return kSilenceDecibels;
    return std::max(kSilenceDecibels, 20.0f * std::log10(linear));
}

// Changes a level by its exposed parameter name, not by group name, and returns false for an
// unknown parameter. Voices already sounding pick up the new level at the next Audio::Update.
bool AudioMixer::SetFloat(const std::string& name, float decibels) {
    auto& s = S();
    if (s.groups.empty()) DefaultGroups();
    auto it = s.exposed.find(name);
    if (it == s.exposed.end()) return false;
    if (!std::isfinite(decibels)) decibels = kSilenceDecibels;
    // Above +20 dB is a mistake in the caller, not a wish for distortion.
    FindGroup(it->second)->decibels = std::min(decibels, 20.0f);
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) {
    auto& s = S();
    if (s.groups.empty()) DefaultGroups();
    auto it = s.exposed.find(name);
    if (it == s.exposed.end()) return false;
    // FindGroup cannot return null here: Expose accepts only existing groups, and groups are
    // removed only by DefaultGroups, which replaces the exposed table as well.
    value = FindGroup(it->second)->decibels;
    return true;
}

bool AudioMixer::AddGroup(const std::string& name, const std::string& parent) {
    // Names must be unique and the parent must already exist, so the parent links cannot form a
    // cycle.
    if (name.empty() || FindGroup(name) || !FindGroup(parent)) return false;
    S().groups.push_back({name, parent, 0});
    return true;
}

bool AudioMixer::HasGroup(const std::string& name) {
    return FindGroup(name) != nullptr;
}

bool AudioMixer::Expose(const std::string& parameter, const std::string& group) {
    if (parameter.empty() || !FindGroup(group)) return false;
    S().exposed[parameter] = group;
    return true;
}

// Multiplies the gains up to the root, which equals adding decibels: Music at 20 dB under Master
// at 0 dB gives 10 * 1 = 10. An unknown group is treated as Master.
float AudioMixer::GroupGain(const std::string& group) {
    const Group* g = FindGroup(group);
    if (!g) g = FindGroup("Master");
    float gain = 1;
    for (int depth = 0; g && depth < 32; ++depth) {
        gain *= DecibelsToLinear(g->decibels);
        g = g->parent.empty() ? nullptr : FindGroup(g->parent);
    }
    return gain;
}

void AudioMixer::Reset() {
    DefaultGroups();
    // Lets an unknown group name be reported again after the mixer is set up anew.
    S().badGroups.clear();
}

// ---- the system ----

void Audio::Init(bool headless, const std::string& audioDir) {
    auto& s = S();
    if (s.groups.empty()) DefaultGroups();
    // The old backend is told to drop its clips before it is destroyed, and before any of them are
    // retired below.
    if (s.backend) s.backend->ForgetClips();
    s.backend.reset();
    s.voices.clear();
    s.simulateLoss = false;
    // Clip paths are formed by plain joining, so a given folder needs its slash. An empty one
    // stays empty and means the assets audio folder.
    const std::string dir = audioDir.empty() || audioDir.back() == '/' ? audioDir : audioDir + "/";
    if (dir != s.clipDir) {
        // Clips of another folder are not these clips; sources may still point at them, so they retire
        // rather than die.
        for (auto& [name, clip] : s.clips)
            if (clip) s.retired.push_back(std::move(clip));
        s.clips.clear();
    }
    s.clipDir = dir;
    if (headless) {
        s.backend = internal::MakeRecordingBackend(S().now);
        return;
    }
    std::string error;
    s.backend = internal::MakeMixerBackend(error);
    if (!s.backend) {
        Log::Warning("no audio device (" + error + "); the game goes on without sound");
        s.backend = internal::MakeRecordingBackend(S().now);
    }
}

// Clips, mixer groups and the listener survive, so a later Init with the same folder reuses the
// clips already found.
void Audio::Shutdown() {
    auto& s = S();
    if (s.backend) s.backend->ForgetClips();
    s.backend.reset();
    s.voices.clear();
}

void Audio::Update(float realSeconds) {
    auto& s = S();
    auto& backend = Backend();
    // Handled first, so that the rest of this update already works on the replacement backend.
    if (backend.DeviceLost() || s.simulateLoss) {
        s.simulateLoss = false;
        SwitchToSilence("the audio device went away");
    }
    double dt = std::isfinite(realSeconds) ? std::max(0.0f, realSeconds) : 0.0;
    s.now += dt;
    // Fetched again instead of using the reference above, because SwitchToSilence may have
    // destroyed the backend it names.
    Backend().Update(dt);
    // A voice that ended by itself is reported here, once, as it leaves the list.
    std::erase_if(s.voices, [](const Voice& v) {
        if (Backend().Playing(v.id)) return false;
        Tell(v, false);
        return true;
    });
    for (Voice& v : s.voices) {
        // Volume, mute and mixer levels change without notice, so the gain is recomputed every
        // frame, but the backend is called only when the result differs.
        float g = GainOf(v);
        if (g != v.gain) {
            v.gain = g;
            Backend().SetGain(v.id, g);
        }
    }
}

namespace {
// Hooks vanish with every engine shutdown; this notes whether this engine run has ours.
bool g_hookInstalled = false;
// The module's init clears the flag at each engine start, so the next InstallFrameHook adds the
// hook again, and only once per run.
const bool kAudioModule =
    (Engine::RegisterModule({"audio", 50, [] { g_hookInstalled = false; }, nullptr}), true);
}  // namespace

void Audio::InstallFrameHook() {
    if (g_hookInstalled) return;
    g_hookInstalled = true;
    EngineHooks hooks;
    // Unscaled time keeps the audio clock running while game time is slowed or paused.
    hooks.afterUpdate = [] { Update(Time::unscaledDeltaTime); };
    Engine::AddHooks(std::move(hooks));
}

const std::string& Audio::ClipDirectory() {
    static std::string fallback;
    if (!S().clipDir.empty()) return S().clipDir;
    // Computed on each call so that it follows a changed asset root. The string is static because
    // a reference is returned, and the next such call overwrites it.
    fallback = Assets::Path("audio/");
    return fallback;
}

bool Audio::Silent() {
    // A backend that keeps a log is taken to be the silent recorder.
    return Backend().Log() != nullptr;
}
double Audio::Now() {
    return S().now;
}

const std::vector<PlayedSound>& Audio::Played() {
    static const std::vector<PlayedSound> none;
    auto* log = Backend().Log();
    return log ? *log : none;
}

void Audio::ClearPlayed() {
    // Sounds still playing keep their entries, so only finished ones disappear.
    if (auto* log = Backend().Log()) std::erase_if(*log, [](const PlayedSound& p) { return !p.playing; });
}

// Searches from the newest entry back. The pointer leads into the log and should not be kept once
// more sounds start or ClearPlayed runs.
const PlayedSound* Audio::LastPlayed(const std::string& clip) {
    const auto& log = Played();
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->clip == clip) return &*it;
    return nullptr;
}

void Audio::SetListener(std::function<void(const SoundEvent&)> listener) {
    S().listener = std::move(listener);
}

void Audio::SimulateDeviceLost() {
    S().simulateLoss = true;
}

// ---- voices of sources ----

namespace internal {

VoiceId StartVoice(const AudioSource& owner, const AudioClip& clip, float volumeScale, bool main) {
    auto& s = S();
    const std::string& group = owner.outputAudioMixerGroup;
    // insert reports whether the name is new, so each unknown group is logged once until the mixer
    // is reset.
    if (!FindGroup(group) && s.badGroups.insert(group).second)
        Log::Error("audio source on '" + owner.gameObject().name + "' names no mixer group '" + group +
                   "'; it plays through Master");
    Voice v;
    v.owner = &owner;
    v.clip = &clip;
    v.scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    v.pitch = ClampPitch(owner.pitch);
    v.loop = main && owner.loop;
    v.main = main;
    // Computed before Start, so that the sound begins at its right level and not only after the
    // next Update.
    v.gain = GainOf(v);
    v.id = Backend().Start(clip, {v.gain, v.pitch, v.loop, !main, group});
    // Id 0 means the backend did not start the sound; then nothing is stored and the listener
    // hears nothing.
    if (v.id) {
        s.voices.push_back(v);
        Tell(v, true);
    }
    return v.id;
}

// With mainOnly set, one-shots of the source play on. The voices are stopped and reported first
// and erased in a second pass, so the list is not altered while it is being walked.
void StopVoices(const AudioSource& owner, bool mainOnly, bool tell) {
    auto& s = S();
    for (const Voice& v : s.voices)
        if (v.owner == &owner && (v.main || !mainOnly)) {
            Backend().Stop(v.id);
            if (tell) Tell(v, false);
        }
    std::erase_if(s.voices, [&](const Voice& v) { return v.owner == &owner && (v.main || !mainOnly); });
}

// Asks the backend as well, because a voice that has ended stays in the list until the next
// Update.
bool Sounding(const AudioSource& owner) {
    for (const Voice& v : S().voices)
        if (v.owner == &owner && Backend().Playing(v.id)) return true;
    return false;
}

}  // namespace internal

}  // namespace engine
