#pragma once
// The sound log of a run: one JSON object a line for every sound started or stopped, with the frame,
// the scene, the clip, the sound's group and its effective gain.
#include <cstdio>
#include <string>

namespace engine {
struct SoundEvent;
}

namespace app {

// {"frame": 12, "scene": "Game", "event": "start", "clip": "coin", "group": "effects", "gain": 0.06,
//  "one_shot": true, "object": "Rubbish Bin"}; a source nobody claimed has group "".
std::string AudioLogLine(long long frame, const std::string& scene, const engine::SoundEvent& e);

class AudioLog {
  public:
    ~AudioLog();
    // Starts listening to the audio system; false with a one-line reason when the file cannot be made.
    bool Open(const std::string& path, std::string& error);
    bool Close();

  private:
    std::FILE* file_ = nullptr;
};

}  // namespace app
