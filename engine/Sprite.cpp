#include "Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Assets.h"
#include "Log.h"
#include "internal/Device.h"
#include "internal/FrameDamage.h"
#include "internal/ScaledSprites.h"
#include "internal/TextureDraw.h"

namespace engine {

struct SpriteRegistry {
    std::unordered_map<std::string, std::unique_ptr<Sprite>> sprites;
    static SpriteRegistry& Get() {
        static SpriteRegistry r;
        return r;
    }
};

namespace {
std::string FileOf(const std::string& name) {
    return Assets::Path("sprites/" + name + ".png");
}

// Magenta and black checks: impossible to mistake for real art.
SDL_Surface* PlaceholderSurface() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool on = ((x / 16) + (y / 16)) % 2 == 0;
            static_cast<Uint32*>(s->pixels)[y * 64 + x] =
                SDL_MapRGBA(s->format, on ? 255 : 0, 0, on ? 255 : 0, 255);
        }
    return s;
}
bool IsOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    bool opaque = true;
    for (int y = 0; y < rgba->h && opaque; ++y) {
        const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    }
    SDL_FreeSurface(rgba);
    return opaque;
}
}  // namespace

// ---- reading ahead on worker threads ----

// A picture read (and converted to the format its texture will take) away from the main thread.
struct SpriteRead {
    std::string file;
    SDL_RendererInfo renderer{};
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    SDL_Surface* surface = nullptr;  // null when it did not read
    bool opaque = false;
    ~SpriteRead() {
        if (surface) SDL_FreeSurface(surface);
    }
};

namespace {

// The format SDL_CreateTextureFromSurface picks for a plain surface (no palette, no colour key): its
// own, when the renderer takes it; otherwise the renderer's first that has alpha exactly when the
// surface does. Converted to that beforehand, the texture is a plain copy of the surface. Unknown
// for other surfaces, which are left to SDL.
Uint32 TextureFormatFor(SDL_Surface* s, const SDL_RendererInfo& info) {
    if (s->format->palette || SDL_HasColorKey(s) || info.num_texture_formats == 0)
        return SDL_PIXELFORMAT_UNKNOWN;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == s->format->format) return s->format->format;
    const bool alpha = s->format->Amask != 0;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (!SDL_ISPIXELFORMAT_FOURCC(info.texture_formats[i]) &&
            SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i]) == alpha)
            return info.texture_formats[i];
    return info.texture_formats[0];
}

void ReadPicture(SpriteRead& job) {
    SDL_Surface* s = IMG_Load(job.file.c_str());
    bool opaque = false;
    if (s) {
        opaque = IsOpaque(s);
        const Uint32 format = TextureFormatFor(s, job.renderer);
        if (format != SDL_PIXELFORMAT_UNKNOWN && format != s->format->format)
            if (SDL_Surface* c = SDL_ConvertSurfaceFormat(s, format, 0)) {
                SDL_FreeSurface(s);
                s = c;
            }
    }
    std::lock_guard<std::mutex> g(job.lock);
    job.surface = s;
    job.opaque = opaque;
    job.finished = true;
    job.done.notify_all();
}

// A few threads that read queued pictures, largest first; they end when the queue runs dry.
class ReadPool {
  public:
    static ReadPool& Get() {
        static ReadPool p;
        return p;
    }
    void Add(std::shared_ptr<SpriteRead> job) {
        std::lock_guard<std::mutex> g(lock_);
        queue_.push_back(std::move(job));
    }
    void Start() {
        std::lock_guard<std::mutex> g(lock_);
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        const size_t want = std::min<size_t>({queue_.size(), cores - 1, 4});
        for (; running_ < want; ++running_) workers_.emplace_back([this] { Work(); });
    }
    // Waits for the threads; jobs not begun are dropped (their sprites read on the main thread).
    void Stop() {
        std::vector<std::thread> ending;
        {
            std::lock_guard<std::mutex> g(lock_);
            queue_.clear();
            ending.swap(workers_);
        }
        for (auto& t : ending) t.join();
    }
    ~ReadPool() { Stop(); }

  private:
    void Work() {
        for (;;) {
            std::shared_ptr<SpriteRead> job;
            {
                std::lock_guard<std::mutex> g(lock_);
                if (queue_.empty()) {
                    --running_;
                    return;
                }
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            ReadPicture(*job);
        }
    }
    std::mutex lock_;
    std::deque<std::shared_ptr<SpriteRead>> queue_;
    std::vector<std::thread> workers_;  // joined by Stop
    size_t running_ = 0;
};

}  // namespace

void Sprite::PrefetchFound() {
    SDL_Renderer* r = internal::GetDevice().renderer;
    SDL_RendererInfo info;
    if (!r || SDL_GetRendererInfo(r, &info) != 0) return;
    std::vector<Sprite*> todo;
    for (auto& [n, s] : SpriteRegistry::Get().sprites)
        if (!s->missing_ && !s->texture_ && !s->read_ && !s->everRead_) todo.push_back(s.get());
    // The big backdrops take longest: they start first.
    std::sort(todo.begin(), todo.end(), [](const Sprite* a, const Sprite* b) {
        const long aa = static_cast<long>(a->width_) * a->height_,
                   bb = static_cast<long>(b->width_) * b->height_;
        return aa != bb ? aa > bb : a->name_ < b->name_;
    });
    for (Sprite* s : todo) {
        auto job = std::make_shared<SpriteRead>();
        job->file = FileOf(s->name_);
        job->renderer = info;
        s->read_ = job;
        s->everRead_ = true;
        ReadPool::Get().Add(std::move(job));
    }
    ReadPool::Get().Start();
}

Sprite* Sprite::Find(const std::string& name) {
    auto& reg = SpriteRegistry::Get().sprites;
    auto it = reg.find(name);
    if (it != reg.end()) return it->second.get();
    auto s = std::make_unique<Sprite>();
    s->name_ = name;
    s->Probe();
    Sprite* raw = s.get();
    reg[name] = std::move(s);
    return raw;
}

bool Sprite::Exists(const std::string& name) {
    SDL_RWops* f = SDL_RWFromFile(FileOf(name).c_str(), "rb");
    if (!f) return false;
    SDL_RWclose(f);
    return true;
}

// The size from a PNG's header (the signature, then the IHDR chunk), so that learning a sprite's size
// does not decode the whole picture: the scene check at start-up looks at every sprite it names.
static bool PngHeaderSize(const std::string& file, int& w, int& h) {
    SDL_RWops* f = SDL_RWFromFile(file.c_str(), "rb");
    if (!f) return false;
    unsigned char b[24];
    bool read = SDL_RWread(f, b, 1, sizeof b) == sizeof b;
    SDL_RWclose(f);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!read || std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    auto be32 = [&b](int at) {
        return (static_cast<uint32_t>(b[at]) << 24) | (static_cast<uint32_t>(b[at + 1]) << 16) |
               (static_cast<uint32_t>(b[at + 2]) << 8) | b[at + 3];
    };
    uint32_t pw = be32(16), ph = be32(20);
    if (pw == 0 || ph == 0 || pw > 65535 || ph > 65535) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

void Sprite::Probe() {
    if (probed_) return;
    probed_ = true;
    bool bad = name_.find("..") != std::string::npos;
    if (!bad && PngHeaderSize(FileOf(name_), width_, height_)) return;
    // Not a plain PNG header: decoding tells whether it is a picture at all.
    SDL_Surface* s = bad ? nullptr : IMG_Load(FileOf(name_).c_str());
    if (!s) {
        missing_ = true;
        Log::Error("missing sprite '" + name_ + "' (" + FileOf(name_) + ")");
        return;
    }
    width_ = s->w;
    height_ = s->h;
    SDL_FreeSurface(s);
}

bool Sprite::LoadTexture() {
    return Texture() != nullptr;
}

void* Sprite::Texture() {
    if (texture_) return texture_;
    SDL_Renderer* r = internal::GetDevice().renderer;
    if (!r) return nullptr;
    SDL_Surface* s = nullptr;
    bool read = false;
    if (std::shared_ptr<SpriteRead> job = std::move(read_)) {
        std::unique_lock<std::mutex> g(job->lock);
        job->done.wait(g, [&job] { return job->finished; });
        s = std::exchange(job->surface, nullptr);
        opaque_ = job->opaque;
        read = s != nullptr;
    }
    if (!s) s = missing_ ? PlaceholderSurface() : IMG_Load(FileOf(name_).c_str());
    if (!s) {
        // Its header looked right but the picture does not decode.
        Log::Error("cannot read sprite '" + name_ + "' (" + FileOf(name_) + "): " + IMG_GetError());
        s = PlaceholderSurface();
    }
    if (!read) opaque_ = !missing_ && IsOpaque(s);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, s);
    texture_ = tex;
    internal::NoteTextureCreated(tex);
    SDL_FreeSurface(s);
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return texture_;
}

void Sprite::ReleaseTextures() {
    ReadPool::Get().Stop();
    internal::ReleaseScaledSprites();
    for (auto& [n, s] : SpriteRegistry::Get().sprites) {
        s->read_.reset();
        if (s->texture_) {
            internal::DestroyTexture(static_cast<SDL_Texture*>(s->texture_));
            s->texture_ = nullptr;
        }
    }
}

// ---- pre-scaled copies for the software renderer ----

namespace internal {
namespace {

struct ScaledCopy {
    int w = 0, h = 0;
    SDL_Texture* texture = nullptr;  // made on the second request of this size
    int64_t lastUsed = 0;
};

// A few sizes a sprite: one sprite drawn at a handful of sizes stays cached, while a sprite whose
// size animates never gets past counting.
constexpr size_t kSizesPerSprite = 4;

struct ScaledState {
    std::unordered_map<const Sprite*, std::vector<ScaledCopy>> copies;
    SDL_Renderer* checked = nullptr;
    bool usable = false;  // software renderer with render targets at scale 1
    int64_t tick = 0;
};

ScaledState& Scaled() {
    static ScaledState s;
    return s;
}

bool WorthScaling(SDL_Renderer* r) {
    auto& s = Scaled();
    if (r != s.checked) {
        s.checked = r;
        SDL_RendererInfo info;
        s.usable = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
                   (info.flags & SDL_RENDERER_TARGETTEXTURE);
    }
    if (!s.usable || SDL_GetRenderTarget(r)) return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r, &sx, &sy);
    return sx == 1 && sy == 1;
}

// Scales with the renderer itself, so the copy holds exactly the pixels a direct draw would make.
SDL_Texture* MakeScaled(SDL_Renderer* r, SDL_Texture* src, int w, int h) {
    Uint32 format = 0;
    if (SDL_QueryTexture(src, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
    SDL_Texture* out = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!out) return nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
    SDL_GetTextureBlendMode(src, &blend);
    SDL_GetTextureColorMod(src, &cr, &cg, &cb);
    SDL_GetTextureAlphaMod(src, &ca);
    SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(src, 255, 255, 255);
    SDL_SetTextureAlphaMod(src, 255);
    bool ok = SDL_SetRenderTarget(r, out) == 0 && SDL_RenderCopy(r, src, nullptr, nullptr) == 0;
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetTextureBlendMode(src, blend);
    SDL_SetTextureColorMod(src, cr, cg, cb);
    SDL_SetTextureAlphaMod(src, ca);
    if (!ok) {
        SDL_DestroyTexture(out);
        return nullptr;
    }
    NoteTextureCreated(out);
    return out;
}

}  // namespace

SDL_Texture* ScaledSpriteTexture(Sprite& sprite, Rect& dst) {
    SDL_Texture* tex = internal::SpriteTexture::Of(sprite);
    SDL_Renderer* r = GetDevice().renderer;
    if (!tex || !r || !WorthScaling(r)) return tex;
    // The software renderer truncates float rectangles to whole pixels the same way.
    int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    if (w <= 0 || h <= 0 || (w == tw && h == th)) return tex;
    auto& s = Scaled();
    ++s.tick;
    auto& sizes = s.copies[&sprite];
    ScaledCopy* hit = nullptr;
    for (auto& c : sizes)
        if (c.w == w && c.h == h) hit = &c;
    if (!hit) {
        if (sizes.size() >= kSizesPerSprite) {
            auto oldest = std::min_element(
                sizes.begin(), sizes.end(),
                [](const ScaledCopy& a, const ScaledCopy& b) { return a.lastUsed < b.lastUsed; });
            internal::DestroyTexture(oldest->texture);
            sizes.erase(oldest);
        }
        sizes.push_back({w, h, nullptr, s.tick});
        return tex;  // the first request at a size draws directly: the size may be passing by
    }
    hit->lastUsed = s.tick;
    if (!hit->texture) hit->texture = MakeScaled(r, tex, w, h);
    if (!hit->texture) return tex;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex, &blend);
    SDL_SetTextureBlendMode(hit->texture, blend);
    dst.w = static_cast<float>(w);
    dst.h = static_cast<float>(h);
    return hit->texture;
}

void ReleaseScaledSprites() {
    auto& s = Scaled();
    for (auto& [sprite, sizes] : s.copies)
        for (auto& c : sizes) internal::DestroyTexture(c.texture);
    s.copies.clear();
    s.checked = nullptr;
}

}  // namespace internal

}  // namespace engine
