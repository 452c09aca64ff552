#pragma once
// The sound output behind the audio system: SDL_mixer in a window, a silent recorder headless.
// Voices are handles; a finished or stopped voice's handle simply reads as not playing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
struct PlayedSound;
}  // namespace engine

namespace engine::internal {

using VoiceId = uint64_t;  // 0 is never a voice

struct VoiceParams {
    float gain = 1;   // linear; a device clamps it to 0..1
    float pitch = 1;  // playback-rate factor
    bool loop = false;
    bool oneShot = false;
    std::string group;  // for the record only
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Starts the clip; 0 when it cannot (no free channel, unusable clip).
    virtual VoiceId Start(const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual bool Playing(VoiceId voice) const = 0;
    // Called once a frame with real seconds elapsed.
    virtual void Update(double realSeconds) = 0;
    // True once the output device has gone away; the audio system then falls back to silence.
    virtual bool DeviceLost() const = 0;
    // Forgets anything built from clips (they are about to be unloaded); stops every voice.
    virtual void ForgetClips() = 0;
    // What played, for the recording backend; null for a real device.
    virtual std::vector<PlayedSound>* Log() { return nullptr; }
};

// The silent backend: plays nothing and keeps a record of every voice (tests, headless runs);
// its clock starts at `now` (seconds of the audio clock).
std::unique_ptr<AudioBackend> MakeRecordingBackend(double now);
// SDL_mixer on the default output device; null with `error` set when no device can be opened.
std::unique_ptr<AudioBackend> MakeMixerBackend(std::string& error);

}  // namespace engine::internal
