/*
 * Rebuilds the off-screen renderer at a new size for tests, and passes on the pad's rest events.
 */
#include "TestHooks.h"

#include "Sprite.h"
#include "internal/Controllers.h"
#include "internal/Device.h"
#include "internal/Fonts.h"

namespace engine::test {

void ResizeHeadless(int w, int h) {
    Sprite::ReleaseTextures();
    internal::ReleaseFonts();
    auto& d = internal::GetDevice();
    // The software renderer draws into the surface, so it is destroyed before the surface is
    // freed.
    if (d.renderer) SDL_DestroyRenderer(d.renderer);
    if (d.surface) SDL_FreeSurface(d.surface);
    d.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    d.renderer = d.surface ? SDL_CreateSoftwareRenderer(d.surface) : nullptr;
    if (d.renderer) SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
    d.drewFrame = false;
}

std::vector<InputEvent> PadRestEvents(const InputState::Pad& pad) {
    return internal::RestEvents(pad);
}

}  // namespace engine::test
