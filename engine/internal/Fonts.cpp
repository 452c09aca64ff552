/*
 * Turns text into white textures: RenderText looks in a cache and, on a miss, gets a font from
 * FontAt, breaks the lines with WrapLines, rasterises them and uploads the result. The font file
 * is looked up once, by a worker that WarmFontPath starts or by the first FontPath call. One
 * static State holds the path, the open fonts and the cached textures without a lock, so callers
 * stay on one thread. The cache owns the textures it hands out; TrimTextCache and ReleaseFonts
 * destroy them.
 */
#include "internal/Fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <future>
#include <list>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "LineBreaks.h"
#include "Log.h"
#include "Time.h"
#include "internal/Device.h"
#include "internal/FrameDamage.h"

namespace engine::internal {
namespace {

// May run on a worker thread (see WarmFontPath): it logs nothing itself.
std::string FindFont() {
    if (const char* env = SDL_getenv("CLAIMDESK_FONT")) return env;
    std::string path;
    if (!FcInit()) return path;
    // Prefer a face with Simplified and Traditional Chinese; it carries Latin too.
    const char* patterns[] = {"WenQuanYi Micro Hei:lang=zh-cn", "sans-serif:lang=zh-cn",
                              "sans-serif:lang=zh-tw", "DejaVu Sans", "sans-serif"};
    // Fontconfig answers with the nearest face it has, so a match need not be the one asked for.
    // The first face that covers zh-cn ends the search; until then the first match with a file
    // stays in path as a fallback.
    for (const char* p : patterns) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(p));
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* match = FcFontMatch(nullptr, pat, &res);
        if (match) {
            FcChar8* file = nullptr;
            FcLangSet* langs = nullptr;
            bool zh =
                FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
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
    return path;
}

struct Key {
    std::string text;
    int size, wrap, align;
    bool outline;
    bool operator<(const Key& o) const {
        return std::tie(size, wrap, align, outline, text) <
               std::tie(o.size, o.wrap, o.align, o.outline, o.text);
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
    std::future<std::string> searching;  // started by WarmFontPath
    // By clamped size. A size that failed to open is kept as null, so the failure is logged once
    // and not retried on every call.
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

// Code points as byte offsets into the text; a broken sequence counts as one byte.
std::vector<std::pair<size_t, char32_t>> CodePoints(const std::string& t) {
    std::vector<std::pair<size_t, char32_t>> out;
    for (size_t i = 0; i < t.size();) {
        auto b = static_cast<unsigned char>(t[i]);
        // The lead byte gives the length: 0xE4 has 14 in its upper four bits, so n is 3. Its
        // payload is 0xE4 & 0x0F = 4, and the bytes B8 AD add six bits each, giving 0x4E2D.
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the text falls back to one byte, which keeps t[i + k]
        // below in range.
        if (i + n > t.size()) n = 1;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
        out.emplace_back(i, c);
        i += n;
    }
    return out;
}

std::string WrapParagraph(const std::string& p, int wrapWidth,
                          const std::function<int(const std::string&)>& width) {
    auto cps = CodePoints(p);
    std::string out;
    size_t start = 0;  // index into cps of the line's first code point
    while (start < cps.size()) {
        size_t lastBreak = 0;  // a code point index a line may end before; 0 = none yet
        size_t end = cps.size();
        // Starts one past the line's first code point, so each line takes at least one and the
        // outer loop moves on even when a single character is too wide. With characters 1 wide and
        // a wrapWidth of 3, "ab cd" gets lastBreak = 3 at the c, where "ab c" measures 4, and
        // becomes "ab" and "cd"; "abcd" has no break and is split into "abc" and "d".
        for (size_t i = start + 1; i < cps.size(); ++i) {
            char32_t prev = cps[i - 1].second, c = cps[i].second;
            bool breakable = !StartsNoLine(c) && !EndsNoLine(prev) &&
                             (prev == ' ' || (c != ' ' && (IsWideCharacter(c) || IsWideCharacter(prev))));
            if (breakable) lastBreak = i;
            size_t to = i + 1 < cps.size() ? cps[i + 1].first : p.size();
            // Measured without trailing spaces, so a space that hangs over the edge does not force
            // a break.
            std::string candidate = p.substr(cps[start].first, to - cps[start].first);
            while (!candidate.empty() && candidate.back() == ' ') candidate.pop_back();
            if (width(candidate) > wrapWidth) {
                end = lastBreak > start ? lastBreak : i;
                break;
            }
        }
        size_t from = cps[start].first, to = end < cps.size() ? cps[end].first : p.size();
        std::string line = p.substr(from, to - from);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!out.empty()) out += '\n';
        out += line;
        start = end;
        while (start < cps.size() && cps[start].second == ' ') ++start;
    }
    return out;
}

}  // namespace

// Each paragraph is wrapped by itself and an empty one stays an empty line, so "a\n\nb" comes back
// unchanged. A wrapWidth of 0 or less turns wrapping off.
std::string WrapLines(const std::string& text, int wrapWidth,
                      const std::function<int(const std::string&)>& width) {
    if (wrapWidth <= 0) return text;
    std::string out;
    size_t from = 0;
    while (true) {
        size_t nl = text.find('\n', from);
        std::string para = text.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
        out += WrapParagraph(para, wrapWidth, width);
        if (nl == std::string::npos) break;
        out += '\n';
        from = nl + 1;
    }
    return out;
}

const std::string& FontPath() {
    auto& s = St();
    if (!s.searched) {
        s.searched = true;
        // get() waits for the worker if it is still searching and leaves the future invalid.
        // searched is already set, so later calls do not come here again, even when the path is
        // empty.
        s.path = s.searching.valid() ? s.searching.get() : FindFont();
        if (s.path.empty()) Log::Error("no font found through fontconfig; text will not be drawn");
    }
    return s.path;
}

void WarmFontPath() {
    auto& s = St();
    // Reading fontconfig's configuration and cache takes several milliseconds at start-up.
    if (!s.searched && !s.searching.valid()) s.searching = std::async(std::launch::async, FindFont);
}

void MeasureText(const std::string& text, int pixelSize, int wrapWidth, int& w, int& h) {
    w = h = 0;
    TTF_Font* f = FontAt(pixelSize);
    if (!f || text.empty()) return;
    // A single unwrapped line is measured from the font alone and needs no renderer. Other text
    // goes through RenderText and its cache, and measures 0 by 0 when there is no renderer.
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
    TTF_SetFontWrappedAlign(f, align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                               : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                            : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Color white{255, 255, 255, 255};
    // Our own line breaks: SDL_ttf's leave a blank line after a word that fills a line exactly and
    // let Chinese punctuation start a line.
    const std::string lines = WrapLines(text, wrapWidth, [f](const std::string& l) {
        int w = 0, h = 0;
        TTF_SizeUTF8(f, l.c_str(), &w, &h);
        return w;
    });
    bool multi = lines.find('\n') != std::string::npos;
    SDL_Surface* surf = multi ? TTF_RenderUTF8_Blended_Wrapped(f, lines.c_str(), white, 0)
                              : TTF_RenderUTF8_Blended(f, lines.c_str(), white);
    if (!surf) return {};
    if (outline) {
        // A dark rim drawn under the glyphs keeps light text readable on any background.
        int o = std::max(1, pixelSize / 14);
        // o grows with the size, 28 giving 2, and is at least 1. The outline must go back to 0
        // afterwards because the font is shared: left on, it would thicken later text and widen
        // what the line breaking measures.
        TTF_SetFontOutline(f, o);
        SDL_Color black{0, 0, 0, 255};
        SDL_Surface* rim = multi ? TTF_RenderUTF8_Blended_Wrapped(f, lines.c_str(), black, 0)
                                 : TTF_RenderUTF8_Blended(f, lines.c_str(), black);
        TTF_SetFontOutline(f, 0);
        if (rim) {
            SDL_Rect dst{o, o, surf->w, surf->h};
            // Blending lets the rim show through the transparent parts of the glyphs, and the
            // offset o centres them on it. Black stays black under a colour tint, so tinting
            // changes just the glyphs.
            SDL_SetSurfaceBlendMode(surf, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(surf, nullptr, rim, &dst);
            SDL_FreeSurface(surf);
            surf = rim;
        }
    }
    TextTexture t;
    t.texture = SDL_CreateTextureFromSurface(r, surf);
    // Gives the texture a serial; without one, frame damage would take it for new in every frame
    // and redraw wherever it appears.
    NoteTextureCreated(t.texture);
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
        // An entry last used in frame 100 goes from frame 221 on. Text still being drawn stays,
        // even if that leaves 512 or more entries.
        if (Time::frameCount - it->second.lastUsed > 120) {
            DestroyTexture(it->second.tex.texture);
            it = s.cache.erase(it);
        } else {
            ++it;
        }
    }
}

// Has to run while the renderer still exists, since destroying that frees its textures too. path
// and searched are kept, so a later FontAt starts SDL_ttf again without a new search.
void ReleaseFonts() {
    auto& s = St();
    for (auto& [k, e] : s.cache) DestroyTexture(e.tex.texture);
    s.cache.clear();
    for (auto& [sz, f] : s.fonts)
        if (f) TTF_CloseFont(f);
    s.fonts.clear();
    if (s.ttfReady) TTF_Quit();
    s.ttfReady = false;
}

}  // namespace engine::internal
