/*
 * Draws the part of a sprite or plain fill that lies inside both the clip rectangle and the
 * camera's view. Draw finds the full rectangle in world units and narrows its four edges first by
 * the clip, then by the view. What is left becomes a screen rectangle and, for a sprite, the
 * matching part of its picture.
 */
#include "game/tools/ScreenClippedSprite.h"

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
        .Field("ScreenSize", &S::ScreenSize)
        .Field("size", &S::size);
}

void ScreenClippedSprite::Draw(const engine::Camera& cam) {
    if (color.a <= 0 || (!sprite && (size.x <= 0 || size.y <= 0))) return;
    if (sprite && !sprite->LoadTexture()) return;
    const engine::Vec2 scale = transform().lossyScale();
    const engine::Vec3 c = transform().position();
    // Each axis is overridden on its own: a size of {2, 0} sets the width and keeps the sprite's
    // own height.
    const float w = size.x > 0 || !sprite ? size.x : sprite->worldWidth();
    const float h = size.y > 0 || !sprite ? size.y : sprite->worldHeight();
    const float hw = w * std::abs(scale.x) / 2, hh = h * std::abs(scale.y) / 2;
    float left = c.x - hw, right = c.x + hw, bottom = c.y - hh, top = c.y + hh;
    // The uncut edges are kept because the visible part of the picture is measured against them.
    const float fullL = left, fullT = top, fullW = 2 * hw, fullH = 2 * hh;
    if (Screen) {
        const engine::Vec3 s = Screen->transform().position();
        left = std::max(left, s.x - ScreenSize.x / 2), right = std::min(right, s.x + ScreenSize.x / 2);
        bottom = std::max(bottom, s.y - ScreenSize.y / 2), top = std::min(top, s.y + ScreenSize.y / 2);
    }
    // Only what the camera sees is drawn: the renderer drops copies far larger than the screen.
    const engine::Rect view = cam.PixelRect();
    const engine::Vec3 a = cam.ScreenToWorldPoint({view.x, view.y + view.h}),
                       b = cam.ScreenToWorldPoint({view.x + view.w, view.y});
    // Taking min and max of the two corners makes the result independent of which way screen y
    // runs.
    left = std::max(left, std::min(a.x, b.x)), right = std::min(right, std::max(a.x, b.x));
    bottom = std::max(bottom, std::min(a.y, b.y)), top = std::min(top, std::max(a.y, b.y));
    // Edges that meet or cross leave nothing to draw; a zero full size must also stop here, as it
    // divides below.
    if (right <= left || top <= bottom || fullW <= 0 || fullH <= 0) return;
    const engine::Vec2 tl = cam.WorldToScreenPoint({left, top, c.z});
    const float ppu = cam.PixelsPerUnit();
    const engine::Rect dst{tl.x, tl.y, (right - left) * ppu, (top - bottom) * ppu};
    if (!sprite) return engine::draw::FillRect(dst, color);
    // The visible part of the picture: its rows run downward, world y upward.
    const engine::Rect uv{(left - fullL) / fullW, (fullT - top) / fullH, (right - left) / fullW,
                          (top - bottom) / fullH};
    engine::draw::SpritePart(*sprite, uv, dst, color);
}

}  // namespace game
