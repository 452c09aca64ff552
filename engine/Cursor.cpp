/*
 * Passes pointer requests on to SDL unless headless; warping also needs the video subsystem
 * running and a window with mouse focus.
 */
#include "Cursor.h"

#include <SDL.h>

#include "Engine.h"

namespace engine::Cursor {

void SetVisible(bool visible) {
    if (!Engine::Headless()) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void WarpTo(Vec2 windowPoint) {
    if (!Engine::Headless() && SDL_WasInit(SDL_INIT_VIDEO))
        if (SDL_Window* w = SDL_GetMouseFocus())
            SDL_WarpMouseInWindow(w, static_cast<int>(windowPoint.x), static_cast<int>(windowPoint.y));
}

}  // namespace engine::Cursor
