/*
 * Asks SDL for the size of display 0 and sets its render scaling hint.
 */
#include "Display.h"

#include <SDL.h>

namespace engine::Display {

std::optional<Resolution> Current() {
    SDL_DisplayMode dm;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentDisplayMode(0, &dm) == 0) return Resolution{dm.w, dm.h};
    return std::nullopt;
}

void SetScaleQuality(int level) {
    static const char* kFilter[] = {"0", "1", "2"};
    // Hint values are strings, so the clamped level picks one: -3 gives "0", 7 gives "2".
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, kFilter[level < 0 ? 0 : level > 2 ? 2 : level]);
}

}  // namespace engine::Display
