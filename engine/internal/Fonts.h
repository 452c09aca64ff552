#pragma once
// One TrueType face that covers Latin and Chinese, found through fontconfig, rasterised per pixel
// size, with a cache of rendered text textures (white; tinted at draw time).
#include <SDL.h>

#include <functional>
#include <string>

namespace engine::internal {

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
};

// Path of the font file used for all text; empty when none was found.
const std::string& FontPath();
// Starts looking the font up on a worker thread, for FontPath to pick up; main thread only.
void WarmFontPath();
// Rendered text (cached by text, size, wrap width and alignment). texture is null for empty text.
TextTexture RenderText(const std::string& text, int pixelSize, int wrapWidth, int align, bool outline);
void MeasureText(const std::string& text, int pixelSize, int wrapWidth, int& w, int& h);
// Breaks text into lines no wider than wrapWidth as measured: at spaces, between Chinese or Japanese
// characters, never before closing or after opening punctuation; a word wider than a line is split.
// Explicit line breaks are kept; spaces at a break are dropped.
std::string WrapLines(const std::string& text, int wrapWidth,
                      const std::function<int(const std::string&)>& width);
// Frees cached textures not used for a while; call once a frame.
void TrimTextCache();
void ReleaseFonts();

}  // namespace engine::internal
