#include "engine/internal/Fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <list>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/internal/Device.h"

namespace engine::internal {
namespace {

std::string FindFont() {
    if (const char* env = SDL_getenv("CLAIMDESK_FONT")) return env;
    std::string path;
    if (!FcInit()) return path;
    // Prefer a face with Simplified and Traditional Chinese; it carries Latin too.
    const char* patterns[] = {"WenQuanYi Micro Hei:lang=zh-cn", "sans-serif:lang=zh-cn", "sans-serif:lang=zh-tw",
                              "DejaVu Sans", "sans-serif"};
    for (const char* p : patterns) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(p));
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* match = FcFontMatch(nullptr, pat, &res);
        if (match) {
            FcChar8* file = nullptr;
            FcLangSet* langs = nullptr;
            bool zh = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                      FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) != FcLangDifferentLang;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && (zh || path.empty())) {
                path = reinterpret_cast<const char*>(file);
            }
            FcPatternDestroy(match);
            if (zh) {
                FcPatternDestroy(pat);
                break;
            }
        }
        FcPatternDestroy(pat);
    }
    if (path.empty()) Log::Error("no font found through fontconfig; text will not be drawn");
    return path;
}

struct Key {
    std::string text;
    int size, wrap, align;
    bool outline;
    bool operator<(const Key& o) const {
        return std::tie(size, wrap, align, outline, text) < std::tie(o.size, o.wrap, o.align, o.outline, o.text);
    }
};

struct Entry {
    TextTexture tex;
    int64_t lastUsed = 0;
};

struct State {
    bool ttfReady = false;
    std::string path;
    bool searched = false;
    std::map<int, TTF_Font*> fonts;
    std::map<Key, Entry> cache;
};

State& St() {
    static State s;
    return s;
}

TTF_Font* FontAt(int size) {
    auto& s = St();
    if (!s.ttfReady) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("TTF_Init failed: ") + TTF_GetError());
            return nullptr;
        }
        s.ttfReady = true;
    }
    size = std::clamp(size, 4, 400);
    auto it = s.fonts.find(size);
    if (it != s.fonts.end()) return it->second;
    const std::string& p = FontPath();
    TTF_Font* f = p.empty() ? nullptr : TTF_OpenFont(p.c_str(), size);
    if (!f && !p.empty()) Log::Error("cannot open font " + p + ": " + TTF_GetError());
    s.fonts[size] = f;
    return f;
}

}  // namespace

const std::string& FontPath() {
    auto& s = St();
    if (!s.searched) {
        s.searched = true;
        s.path = FindFont();
    }
    return s.path;
}

void MeasureText(const std::string& text, int pixelSize, int wrapWidth, int& w, int& h) {
    w = h = 0;
    TTF_Font* f = FontAt(pixelSize);
    if (!f || text.empty()) return;
    if (wrapWidth <= 0 && text.find('\n') == std::string::npos) {
        TTF_SizeUTF8(f, text.c_str(), &w, &h);
        return;
    }
    TextTexture t = RenderText(text, pixelSize, wrapWidth, 0, false);
    w = t.w;
    h = t.h;
}

TextTexture RenderText(const std::string& text, int pixelSize, int wrapWidth, int align, bool outline) {
    auto& s = St();
    SDL_Renderer* r = GetDevice().renderer;
    if (!r || text.empty()) return {};
    Key key{text, pixelSize, wrapWidth, align, outline};
    auto it = s.cache.find(key);
    if (it != s.cache.end()) {
        it->second.lastUsed = Time::frameCount;
        return it->second.tex;
    }
    TTF_Font* f = FontAt(pixelSize);
    if (!f) return {};
    TTF_SetFontWrappedAlign(f, align == 1 ? TTF_WRAPPED_ALIGN_CENTER : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                                                   : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Color white{255, 255, 255, 255};
    bool multi = wrapWidth > 0 || text.find('\n') != std::string::npos;
    SDL_Surface* surf = multi ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, std::max(0, wrapWidth))
                              : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (!surf) return {};
    if (outline) {
        // A dark rim drawn under the glyphs keeps light text readable on any background.
        int o = std::max(1, pixelSize / 14);
        TTF_SetFontOutline(f, o);
        SDL_Color black{0, 0, 0, 255};
        SDL_Surface* rim = multi ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), black, std::max(0, wrapWidth))
                                 : TTF_RenderUTF8_Blended(f, text.c_str(), black);
        TTF_SetFontOutline(f, 0);
        if (rim) {
            SDL_Rect dst{o, o, surf->w, surf->h};
            SDL_SetSurfaceBlendMode(surf, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(surf, nullptr, rim, &dst);
            SDL_FreeSurface(surf);
            surf = rim;
        }
    }
    TextTexture t;
    t.texture = SDL_CreateTextureFromSurface(r, surf);
    t.w = surf->w;
    t.h = surf->h;
    SDL_FreeSurface(surf);
    s.cache[key] = {t, Time::frameCount};
    return t;
}

void TrimTextCache() {
    auto& s = St();
    if (s.cache.size() < 512) return;
    for (auto it = s.cache.begin(); it != s.cache.end();) {
        if (Time::frameCount - it->second.lastUsed > 120) {
            if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
            it = s.cache.erase(it);
        } else {
            ++it;
        }
    }
}

void ReleaseFonts() {
    auto& s = St();
    for (auto& [k, e] : s.cache)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    s.cache.clear();
    for (auto& [sz, f] : s.fonts)
        if (f) TTF_CloseFont(f);
    s.fonts.clear();
    if (s.ttfReady) TTF_Quit();
    s.ttfReady = false;
}

}  // namespace engine::internal
