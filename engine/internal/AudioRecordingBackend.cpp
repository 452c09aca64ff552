// The silent backend: every voice is written down with its gain, pitch, loop flag, start time and how
// long it has sounded, on a clock that advances only through Update (so tests stay deterministic).
#include <algorithm>
#include <unordered_map>

#include "Audio.h"
#include "internal/AudioBackend.h"

namespace engine::internal {

namespace {

class RecordingBackend final : public AudioBackend {
  public:
    explicit RecordingBackend(double now) : now_(now) {}

    VoiceId Start(const AudioClip& clip, const VoiceParams& p) override {
        PlayedSound s;
        s.clip = clip.Name();
        s.volume = s.currentVolume = p.gain;
        s.pitch = p.pitch;
        s.loop = p.loop;
        s.oneShot = p.oneShot;
        s.group = p.group;
        s.startTime = now_;
        s.voice = next_++;
        Compact();
        log_.push_back(s);
        live_[s.voice] = {log_.size() - 1, clip.length() / std::max(0.05f, p.pitch)};
        return s.voice;
    }

    void Stop(VoiceId id) override {
        if (PlayedSound* s = Find(id)) {
            s->duration = now_ - s->startTime;
            s->playing = false;
            s->stopped = true;
            live_.erase(id);
        }
    }

    void SetGain(VoiceId id, float gain) override {
        if (PlayedSound* s = Find(id)) s->currentVolume = gain;
    }

    bool Playing(VoiceId id) const override { return live_.count(id) != 0; }

    void Update(double realSeconds) override {
        now_ += realSeconds;
        for (auto it = live_.begin(); it != live_.end();) {
            PlayedSound& s = log_[it->second.index];
            s.duration = now_ - s.startTime;
            if (!s.loop && s.duration >= it->second.seconds) {
                s.duration = it->second.seconds;
                s.playing = false;
                it = live_.erase(it);
            } else {
                ++it;
            }
        }
    }

    bool DeviceLost() const override { return false; }

    void ForgetClips() override {
        for (auto& [id, l] : live_) {
            PlayedSound& s = log_[l.index];
            s.duration = now_ - s.startTime;
            s.playing = false;
            s.stopped = true;
        }
        live_.clear();
    }

    std::vector<PlayedSound>* Log() override { return &log_; }

  private:
    struct Live {
        size_t index;    // into log_
        double seconds;  // how long a one-shot pass lasts at its pitch
    };

    PlayedSound* Find(VoiceId id) {
        auto it = live_.find(id);
        return it == live_.end() ? nullptr : &log_[it->second.index];
    }

    // A long headless run must not grow the record without bound: old finished voices go first.
    void Compact() {
        constexpr size_t kMax = 4096;
        if (log_.size() < kMax) return;
        std::vector<PlayedSound> kept;
        size_t dropped = 0;
        for (PlayedSound& s : log_) {
            if (!s.playing && dropped < kMax / 2) {
                ++dropped;
                continue;
            }
            kept.push_back(std::move(s));
        }
        log_ = std::move(kept);
        for (size_t i = 0; i < log_.size(); ++i)
            if (auto it = live_.find(log_[i].voice); it != live_.end()) it->second.index = i;
    }

    std::vector<PlayedSound> log_;
    std::unordered_map<VoiceId, Live> live_;
    double now_ = 0;
    VoiceId next_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeRecordingBackend(double now) {
    return std::make_unique<RecordingBackend>(now);
}

}  // namespace engine::internal
