#pragma once
// Sound: clips loaded by name, a mixer of groups with levels in decibels, and the audio system that
// owns the output (SDL_mixer in a window; a silent recorder headless, in tests, and whenever no
// device can be opened or the device goes away). Sources are AudioSource components (AudioSource.h).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// A WAV clip (16-bit PCM, mono or stereo) staged as <assets>/audio/<name>.wav.
class AudioClip {
  public:
    // The loaded clip; nullptr after one error line naming the file when it is missing or unreadable.
    static AudioClip* Find(const std::string& name);
    // Registers a clip made in memory (tests, generated sounds); replaces one of the same name.
    static AudioClip* Create(const std::string& name, std::vector<int16_t> samples, int channels,
                             int frequency);
    // Drops every loaded clip; pointers to them become invalid. Stops all sound first.
    static void UnloadAll();

    const std::string& Name() const { return name_; }
    float length() const;  // seconds at pitch 1
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }  // samples per second
    int64_t samples() const;                      // frames
    // Interleaved samples; a clip from a file reads them on first use (empty when that fails).
    const std::vector<int16_t>& data() const;
    bool loaded() const { return loaded_; }  // false until a file clip's samples have been read
    // The WAV file the clip was found in; empty for a clip made in memory.
    const std::string& file() const { return path_; }

  private:
    bool LoadSamples() const;

    std::string name_;
    int channels_ = 1;
    int frequency_ = 44100;
    int64_t frames_ = 0;
    // Only the header is read when found, so a clip that never plays costs no decoding.
    std::string path_;
    uint64_t dataOffset_ = 0, dataBytes_ = 0;
    mutable bool loaded_ = true;
    mutable std::vector<int16_t> data_;
};

// Mixer groups form a tree under "Master"; "Music", "SFX" and "Speech" exist from the start.
// A group's level is in decibels (0 unchanged); a sound's gain is the product of its group chain.
// Exposed parameters name a group's level: "MasterVolume" is the level of "Master".
class AudioMixer {
  public:
    // Sets an exposed parameter (dB); false when no parameter has that name.
    static bool SetFloat(const std::string& name, float decibels);
    // Reads an exposed parameter (dB) into value; false (value untouched) when no such parameter.
    static bool GetFloat(const std::string& name, float& value);
    // Adds a group under parent (created at 0 dB); false when it exists or the parent does not.
    static bool AddGroup(const std::string& name, const std::string& parent = "Master");
    static bool HasGroup(const std::string& name);
    // Exposes a group's level under a parameter name.
    static bool Expose(const std::string& parameter, const std::string& group);
    // Linear gain of a group: its level times its parents'. An unknown group counts as "Master".
    static float GroupGain(const std::string& group);
    // Back to the default groups, all at 0 dB.
    static void Reset();

    // -80 dB and below is silence; otherwise 10^(dB / 20).
    static float DecibelsToLinear(float decibels);
    // 0 gives -80 dB.
    static float LinearToDecibels(float linear);
    static constexpr float kSilenceDecibels = -80.0f;
};

// One voice as the recording backend saw it.
struct PlayedSound {
    std::string clip;
    float volume = 0;         // gain at the start: source volume x one-shot scale x mixer level
    float currentVolume = 0;  // gain now (follows later volume and mixer changes)
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    std::string group;
    double startTime = 0;  // audio clock seconds (real time advanced by Audio::Update)
    double duration = 0;   // seconds heard so far; a finished one-shot: its length / pitch
    bool playing = true;
    bool stopped = false;  // ended by Stop rather than by running out
    uint64_t voice = 0;    // the voice's handle
};

// A voice starting or stopping (stopped, or run out), as the sound listener hears of it.
struct SoundEvent {
    bool started = true;
    std::string clip;
    std::string group;   // the source's soundGroup
    std::string object;  // path of the source's object
    float gain = 0;      // effective: source volume x one-shot scale x mixer level (now, for a stop)
    bool oneShot = false;
};

class Audio {
  public:
    // One listener for every voice started or stopped, on any output (the silent one too); an empty
    // function removes it.
    static void SetListener(std::function<void(const SoundEvent&)> listener);
    // Opens the output: the recorder when headless or when no device opens (one log line), otherwise
    // SDL_mixer. Clips are read from audioDir, by default Assets::Path("audio/"); after a change of
    // folder, names are looked up afresh (clips already held stay valid). Safe to call again.
    static void Init(bool headless, const std::string& audioDir = "");
    // Stops all sound and closes the device; clips stay loaded. Call before Engine::Shutdown.
    static void Shutdown();
    // Once a frame, with real (unscaled) seconds: retires finished voices, applies volume and mixer
    // changes, advances the recorder's clock, and notices a lost device.
    static void Update(float realSeconds);
    // Adds Update to the engine's frame hooks (after LateUpdate), with unscaled frame time.
    static void InstallFrameHook();  // once per engine run; later calls do nothing

    static const std::string& ClipDirectory();
    // True when nothing is heard (recording backend).
    static bool Silent();
    // Seconds of the audio clock (advanced by Update).
    static double Now();

    // The recorder's log, oldest first; empty on a real device.
    static const std::vector<PlayedSound>& Played();
    static void ClearPlayed();
    // The newest recorded voice of a clip, or null.
    static const PlayedSound* LastPlayed(const std::string& clip);

    // Behaves as if the output device had just been unplugged (tests of the fallback).
    static void SimulateDeviceLost();
};

}  // namespace engine
