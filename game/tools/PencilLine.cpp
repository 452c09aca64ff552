/*
 * Records where its object has been and redraws that path each time as evenly spaced sprite
 * stamps. Start and LateUpdate feed Record, which stores world positions; Draw only reads them, so
 * the line stays put while the object moves on.
 */
#include "game/tools/PencilLine.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Sprite.h"

namespace game {

CLAIMDESK_COMPONENT(PencilLine);

void PencilLine::Describe(engine::Fields<PencilLine>& f) {
    f.Base<engine::Renderer2D>()
        .Field("sprite", &PencilLine::sprite)
        .Field("color", &PencilLine::color)
        .Field("spacing", &PencilLine::spacing);
}

void PencilLine::Start() {
    Record();
}

void PencilLine::LateUpdate() {
    Record();
}

// Moves shorter than half the spacing (0.02 at the default 0.04) are dropped, so a resting object
// adds no points and neighbouring points never coincide.
void PencilLine::Record() {
    const engine::Vec2 at = transform().position().xy();
    if (!points_.empty()) {
        const engine::Vec2 last = points_.back();
        if (std::hypot(at.x - last.x, at.y - last.y) < spacing * 0.5f) return;
    }
    points_.push_back(at);
}

void PencilLine::Draw(const engine::Camera& cam) {
    if (!sprite || points_.empty() || color.a <= 0) return;
    if (!sprite->LoadTexture()) return;
    const float ppu = cam.PixelsPerUnit();
    const engine::Vec2 scale = transform().lossyScale();
    // Absolute scale keeps the stamp size positive when the object is mirrored.
    const float w = sprite->worldWidth() * std::abs(scale.x) * ppu,
                h = sprite->worldHeight() * std::abs(scale.y) * ppu;
    auto stamp = [&](engine::Vec2 p) {
        engine::Vec2 c = cam.WorldToScreenPoint({p.x, p.y, 0});
        engine::draw::SpriteImage(*sprite, {c.x - w / 2, c.y - h / 2, w, h}, 0, color);
    };
    stamp(points_.front());
    // Stamps are laid at even spacing along the whole path, carried across its corners.
    float carry = 0;
    // Carry is the distance travelled since the last stamp. With spacing 0.04 and two segments of
    // 0.03, the first gets no stamp and carries 0.03; the second is stamped at 0.01 and carries
    // 0.02. Spacing must stay above 0, or d would never advance.
    for (size_t i = 1; i < points_.size(); ++i) {
        const engine::Vec2 a = points_[i - 1], b = points_[i];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        float d = spacing - carry;
        for (; d <= len; d += spacing) stamp({a.x + (b.x - a.x) * d / len, a.y + (b.y - a.y) * d / len});
        carry = len - (d - spacing);
    }
}

}  // namespace game
