/*
 * Draws a sprite cut to a rectangle centred on another object, by intersecting two boxes in world
 * units and drawing just the matching part of the texture. Draw narrows the sprite's box to
 * ScreenSize around Screen when one is set, then maps the result to texture pixels and to screen
 * pixels.
 */
#include "game/minigames/ScreenClippedSprite.h"

#include <SDL.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Sprite.h"

namespace game {

CLAIMDESK_COMPONENT(ScreenClippedSprite);

void ScreenClippedSprite::Describe(engine::Fields<ScreenClippedSprite>& f) {
    using S = ScreenClippedSprite;
    f.Base<engine::Renderer2D>()
        .Field("sprite", &S::sprite)
        .Field("color", &S::color)
        .Field("Screen", &S::Screen)
        .Field("ScreenSize", &S::ScreenSize);
}

void ScreenClippedSprite::Draw(const engine::Camera& cam) {
    if (!sprite || color.a <= 0) return;
    SDL_Texture* tex = sprite->Texture();
    if (!tex) return;
    const engine::Vec2 scale = transform().lossyScale();
    const engine::Vec3 c = transform().position();
    const float hw = sprite->worldWidth() * std::abs(scale.x) / 2,
                hh = sprite->worldHeight() * std::abs(scale.y) / 2;
    float left = c.x - hw, right = c.x + hw, bottom = c.y - hh, top = c.y + hh;
    // The uncut box is kept because texture offsets are measured from its left and top edges.
    const float fullL = left, fullT = top, fullW = 2 * hw, fullH = 2 * hh;
    if (Screen) {
        const engine::Vec3 s = Screen->transform().position();
        left = std::max(left, s.x - ScreenSize.x / 2), right = std::min(right, s.x + ScreenSize.x / 2);
        bottom = std::max(bottom, s.y - ScreenSize.y / 2), top = std::min(top, s.y + ScreenSize.y / 2);
    }
    // Stops when nothing overlaps, and keeps the divisions below away from zero.
    if (right <= left || top <= bottom || fullW <= 0 || fullH <= 0) return;
    int tw = 0, th = 0;
    // For example, a sprite 4 units wide at x 0 under a 2-unit screen at x 1 stays visible from 0
    // to 2; in a 200-pixel texture that is x 100, width 100.
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    // The visible part in texture pixels: texture rows run downward, world y upward.
    const engine::Rect src{(left - fullL) / fullW * tw, (fullT - top) / fullH * th,
                           (right - left) / fullW * tw, (top - bottom) / fullH * th};
    const engine::Vec2 tl = cam.WorldToScreenPoint({left, top, c.z});
    const float ppu = cam.PixelsPerUnit();
    const engine::Rect dst{tl.x, tl.y, (right - left) * ppu, (top - bottom) * ppu};
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    engine::draw::TexturePart(tex, src, dst, color);
}

}  // namespace game
