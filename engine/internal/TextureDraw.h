#pragma once
// The renderer and texture-level draw calls behind the public sprite draws, for the engine's
// renderers and its tests.
#include <SDL.h>

#include "Math.h"
#include "Sprite.h"

namespace engine::internal {

struct SpriteTexture {
    // The sprite's texture on the current renderer, loaded on first use; null only when no renderer exists.
    static SDL_Texture* Of(Sprite& sprite) { return static_cast<SDL_Texture*>(sprite.Texture()); }
};

}  // namespace engine::internal

namespace engine::draw {

SDL_Renderer* Device();
// The whole texture into dst, rotated by angle degrees counter-clockwise around dst's centre.
void Texture(SDL_Texture* tex, const Rect& dst, float angleDeg, Color tint, bool flipX = false,
             bool flipY = false);
// A part of the texture (src in texture pixels).
void TexturePart(SDL_Texture* tex, const Rect& src, const Rect& dst, Color tint);
// A radial (clockwise from the top) fill of amount 0..1 of the texture over dst.
void TextureRadial(SDL_Texture* tex, const Rect& dst, float amount, Color tint, bool clockwise = true);

}  // namespace engine::draw
