#include "app/autoplay/AudioLog.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Audio.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace app {

std::string AudioLogLine(long long frame, const std::string& scene, const engine::SoundEvent& e) {
    nlohmann::ordered_json j;
    j["frame"] = frame;
    j["scene"] = scene;
    j["event"] = e.started ? "start" : "stop";
    j["clip"] = e.clip;
    j["group"] = e.group;
    // Four places: enough to tell 0.1 from 0.08, and the same text on every machine.
    j["gain"] = std::round(static_cast<double>(e.gain) * 10000.0) / 10000.0;
    j["one_shot"] = e.oneShot;
    j["object"] = e.object;
    return j.dump();
}

AudioLog::~AudioLog() {
    Close();
}

bool AudioLog::Open(const std::string& path, std::string& error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return error = "cannot write the audio log " + path, false;
    std::FILE* f = file_;
    engine::Audio::SetListener([f](const engine::SoundEvent& e) {
        std::string line = AudioLogLine(static_cast<long long>(engine::Time::frameCount),
                                        engine::SceneManager::ActiveSceneName(), e);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), f);
        // A few lines a second: flushed each, so a window closed or a run killed keeps what it heard.
        std::fflush(f);
    });
    return true;
}

bool AudioLog::Close() {
    if (!file_) return true;
    engine::Audio::SetListener(nullptr);
    bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}

}  // namespace app
