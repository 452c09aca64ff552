#pragma once
// Reading back what the renderer drew, for tests that compare pictures pixel by pixel.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/internal/TextureDraw.h"

namespace testing_support {

// The whole output surface as RGBA pixels.
inline std::vector<Uint32> ReadScreen() {
    SDL_Renderer* r = engine::draw::Device();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<Uint32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4);
    return px;
}

// Largest difference of one colour channel between two pictures.
inline int MaxChannelDifference(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 0xff) -
                                             static_cast<int>((b[i] >> shift) & 0xff)));
    return worst;
}

}  // namespace testing_support
