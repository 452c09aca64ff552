// SDL_mixer output. Each voice is a mixer channel; a clip is converted once per pitch to the device
// format (resampling from frequency x pitch is what changes its pitch, as SDL_mixer has no rate
// control of its own). A long clip from a file at its own pitch (the music) is streamed from the file
// instead, as SDL_mixer's one music stream, so its samples are never held whole. A device that
// disappears is noticed through an SDL event watch.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

#include "Audio.h"
#include "internal/AudioBackend.h"

namespace engine::internal {

namespace {

class MixerBackend final : public AudioBackend {
  public:
    bool Open(std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return error = SDL_GetError(), false;
        subsystem_ = true;
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return error = Mix_GetError(), false;
        open_ = true;
        int channels = 0;
        Mix_QuerySpec(&frequency_, &format_, &channels);
        channels_ = channels;
        Grow(32);
        SDL_AddEventWatch(&MixerBackend::Watch, this);
        watching_ = true;
        return true;
    }

    ~MixerBackend() override {
        if (watching_) SDL_DelEventWatch(&MixerBackend::Watch, this);
        // Closed even when SDL has already quit: SDL_mixer would otherwise count itself still open and
        // a later open would "succeed" without a device.
        if (open_) {
            Mix_HaltChannel(-1);
            EndMusic();
            chunks_.clear();
            Mix_CloseAudio();
        }
        if (subsystem_ && SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    VoiceId Start(const AudioClip& clip, const VoiceParams& p) override {
        if (VoiceId id = StartMusic(clip, p)) return id;
        Chunk* chunk = ChunkFor(clip, p.pitch);
        if (!chunk) return 0;
        int ch = Mix_PlayChannel(-1, chunk->chunk, p.loop ? -1 : 0);
        if (ch < 0 && static_cast<int>(owner_.size()) < kMaxChannels) {
            Grow(std::min(kMaxChannels, static_cast<int>(owner_.size()) * 2));
            ch = Mix_PlayChannel(-1, chunk->chunk, p.loop ? -1 : 0);
        }
        if (ch < 0 || ch >= static_cast<int>(owner_.size())) return 0;
        Mix_Volume(ch, Volume(p.gain));
        if (owner_[ch]) channelOf_.erase(owner_[ch]);
        VoiceId id = next_++;
        owner_[ch] = id;
        channelOf_[id] = ch;
        return id;
    }

    void Stop(VoiceId id) override {
        if (id && id == musicVoice_) return EndMusic();
        int ch = ChannelOf(id);
        if (ch < 0) return;
        Mix_HaltChannel(ch);
        owner_[ch] = 0;
        channelOf_.erase(id);
    }

    void SetGain(VoiceId id, float gain) override {
        if (id && id == musicVoice_) return void(Mix_VolumeMusic(Volume(gain)));
        int ch = ChannelOf(id);
        if (ch >= 0) Mix_Volume(ch, Volume(gain));
    }

    bool Playing(VoiceId id) const override {
        if (id && id == musicVoice_) return Mix_PlayingMusic() != 0;
        int ch = ChannelOf(id);
        return ch >= 0 && Mix_Playing(ch) != 0;
    }

    void Update(double) override {
        if (musicVoice_ && !Mix_PlayingMusic()) EndMusic();
        for (auto it = channelOf_.begin(); it != channelOf_.end();) {
            if (!Mix_Playing(it->second)) {
                owner_[it->second] = 0;
                it = channelOf_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Shutting SDL down under a live mixer counts as losing the device.
    bool DeviceLost() const override { return lost_.load() || !SDL_WasInit(SDL_INIT_AUDIO); }

    void ForgetClips() override {
        if (open_) Mix_HaltChannel(-1);
        EndMusic();
        std::fill(owner_.begin(), owner_.end(), 0);
        channelOf_.clear();
        chunks_.clear();
    }

  private:
    static constexpr int kMaxChannels = 256;
    // Clips at least this long are streamed when they can be: a decoded copy would cost megabytes.
    static constexpr float kStreamSeconds = 10;

    struct Chunk {
        std::unique_ptr<Uint8[]> pcm;  // owned here: QuickLoad chunks do not own their samples
        Mix_Chunk* chunk = nullptr;
        Chunk() = default;
        Chunk(const Chunk&) = delete;
        Chunk& operator=(const Chunk&) = delete;
        ~Chunk() {
            if (chunk) Mix_FreeChunk(chunk);
        }
    };

    // Runs on whichever thread queues the event; it only raises a flag for the main thread.
    static int SDLCALL Watch(void* self, SDL_Event* e) {
        if (e->type == SDL_AUDIODEVICEREMOVED && !e->adevice.iscapture)
            static_cast<MixerBackend*>(self)->lost_.store(true);
        return 1;
    }

    static int Volume(float gain) {
        if (!std::isfinite(gain)) return 0;
        return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

    void Grow(int count) {
        Mix_AllocateChannels(count);
        owner_.resize(count, 0);
    }

    int ChannelOf(VoiceId id) const {
        auto it = channelOf_.find(id);
        return it == channelOf_.end() ? -1 : it->second;
    }

    // Streams the clip as the music when it is long, from a file, at its own pitch and no other music
    // plays; 0 otherwise (it is played as a chunk).
    VoiceId StartMusic(const AudioClip& clip, const VoiceParams& p) {
        if (musicVoice_ || clip.file().empty() || clip.length() < kStreamSeconds ||
            std::lround(p.pitch * 100) != 100)
            return 0;
        Mix_Music* m = Mix_LoadMUS(clip.file().c_str());
        if (!m) return 0;
        Mix_VolumeMusic(Volume(p.gain));
        if (Mix_PlayMusic(m, p.loop ? -1 : 0) != 0) {
            Mix_FreeMusic(m);
            return 0;
        }
        music_ = m;
        musicVoice_ = next_++;
        return musicVoice_;
    }

    void EndMusic() {
        if (!music_) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicVoice_ = 0;
    }

    Chunk* ChunkFor(const AudioClip& clip, float pitch) {
        // Pitches within 1% share one converted copy.
        int cents = static_cast<int>(std::lround(pitch * 100));
        auto key = std::make_pair(&clip, cents);
        if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.get();
        if (clip.data().empty()) return nullptr;
        int srcRate = std::max(1000, static_cast<int>(std::lround(clip.frequency() * cents / 100.0)));
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), srcRate, format_,
                              static_cast<Uint8>(channels_), frequency_) < 0)
            return nullptr;
        const int bytes = static_cast<int>(clip.data().size() * sizeof(int16_t));
        auto pcm = std::make_unique<Uint8[]>(static_cast<size_t>(bytes) * std::max(1, cvt.len_mult));
        std::memcpy(pcm.get(), clip.data().data(), bytes);
        Uint32 length = static_cast<Uint32>(bytes);
        if (cvt.needed) {
            cvt.buf = pcm.get();
            cvt.len = bytes;
            if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
            length = static_cast<Uint32>(cvt.len_cvt);
        }
        auto c = std::make_unique<Chunk>();
        c->chunk = Mix_QuickLoad_RAW(pcm.get(), length);
        if (!c->chunk) return nullptr;
        c->pcm = std::move(pcm);
        Chunk* raw = c.get();
        chunks_[key] = std::move(c);
        return raw;
    }

    bool subsystem_ = false, open_ = false, watching_ = false;
    int frequency_ = 44100, channels_ = 2;
    Uint16 format_ = AUDIO_S16SYS;
    std::vector<VoiceId> owner_;  // by channel; 0 free
    std::unordered_map<VoiceId, int> channelOf_;
    std::map<std::pair<const AudioClip*, int>, std::unique_ptr<Chunk>> chunks_;
    std::atomic<bool> lost_{false};
    VoiceId next_ = 1;
    Mix_Music* music_ = nullptr;
    VoiceId musicVoice_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeMixerBackend(std::string& error) {
    auto b = std::make_unique<MixerBackend>();
    if (!b->Open(error)) return nullptr;
    return b;
}

}  // namespace engine::internal
