#pragma once
// Pre-scaled sprite textures for the software renderer, which otherwise rescales (and allocates
// scratch surfaces) on every draw of a sprite whose drawn size differs from its pixels.
#include <SDL.h>

#include "Math.h"

namespace engine {
class Sprite;
}

namespace engine::internal {

// The texture to draw the sprite with into dst, unturned and unmirrored. On the software renderer, once the
// sprite has been asked for the same pixel size twice, that is a copy scaled once to that size, and dst is
// set to its exact pixel size; otherwise the sprite's own texture and dst unchanged. Uses the sprite
// texture's current blend mode.
SDL_Texture* ScaledSpriteTexture(Sprite& sprite, Rect& dst);
// Frees every scaled copy (the renderer is going away).
void ReleaseScaledSprites();

}  // namespace engine::internal
