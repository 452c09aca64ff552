#include "engine/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <unordered_map>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/internal/Device.h"

namespace engine {

struct SpriteRegistry {
    std::unordered_map<std::string, std::unique_ptr<Sprite>> sprites;
    static SpriteRegistry& Get() {
        static SpriteRegistry r;
        return r;
    }
};

namespace {
std::string FileOf(const std::string& name) { return Assets::Path("sprites/" + name + ".png"); }

// Magenta and black checks: impossible to mistake for real art.
SDL_Surface* PlaceholderSurface() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool on = ((x / 16) + (y / 16)) % 2 == 0;
            static_cast<Uint32*>(s->pixels)[y * 64 + x] = SDL_MapRGBA(s->format, on ? 255 : 0, 0, on ? 255 : 0, 255);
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

void Sprite::Probe() {
    if (probed_) return;
    probed_ = true;
    bool bad = name_.find("..") != std::string::npos;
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

SDL_Texture* Sprite::Texture() {
    if (texture_) return texture_;
    SDL_Renderer* r = internal::GetDevice().renderer;
    if (!r) return nullptr;
    SDL_Surface* s = missing_ ? PlaceholderSurface() : IMG_Load(FileOf(name_).c_str());
    if (!s) s = PlaceholderSurface();
    opaque_ = !missing_ && IsOpaque(s);
    texture_ = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    return texture_;
}

void Sprite::ReleaseTextures() {
    for (auto& [n, s] : SpriteRegistry::Get().sprites)
        if (s->texture_) {
            SDL_DestroyTexture(s->texture_);
            s->texture_ = nullptr;
        }
}

}  // namespace engine
