/*
 * Watches the pointer on behalf of one mark. Each Update joins the previous pointer place to the
 * current one, and PathCrosses tests that stretch against the mark's collider. A hit removes this
 * component and reports to the puzzle through MarkPassed.
 */
#include "game/tools/SignatureMinigameMark.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "game/tools/SignatureMinigame.h"

namespace game {

CLAIMDESK_COMPONENT(SignatureMinigameMark);

void SignatureMinigameMark::Update() {
    const bool down = engine::Input::GetMouseButton(0) && engine::Time::timeScale > 0;
    const engine::Vec2 at = engine::Input::mouseWorldPosition();
    // On the first held frame the path is a single point; otherwise the move made before the press
    // would count as drawn.
    const engine::Vec2 from = held_ ? last_ : at;
    held_ = down;
    last_ = at;
    if (!down || !PathCrosses(from, at)) return;
    auto* puzzle = gameObject().GetComponentInParent<SignatureMinigame>();
    if (!puzzle || puzzle->finished()) return;
    engine::GameObject::Destroy(this);
    puzzle->MarkPassed();
}

bool SignatureMinigameMark::PathCrosses(engine::Vec2 from, engine::Vec2 to) const {
    auto* c = GetComponent<engine::Collider2D>();
    if (!c || !c->enabled()) return false;
    // A round mark is met by the pencil's path when the path comes within its radius; worked out
    // here, it costs the physics world nothing while the pencil is drawing.
    if (auto* circle = dynamic_cast<engine::CircleCollider2D*>(c)) {
        const engine::Vec2 scale = transform().lossyScale();
        // The larger axis scale sets the radius: 0.2 under a scale of 1.5 by 1 gives 0.3.
        const float r = circle->radius * std::max(std::abs(scale.x), std::abs(scale.y));
        const engine::Vec2 centre = transform().position().xy() +
                                    engine::Vec2{circle->offset.x * scale.x, circle->offset.y * scale.y};
        const engine::Vec2 d{to.x - from.x, to.y - from.y};
        const float len2 = d.x * d.x + d.y * d.y;
        // Finds the point on the path nearest the centre. From (0, 0) to (4, 0) with the centre at
        // (1, 1), t is 4 / 16 = 0.25, so the nearest point is (1, 0), at distance 1. A path
        // without length uses t = 0.
        float t = len2 > 0 ? ((centre.x - from.x) * d.x + (centre.y - from.y) * d.y) / len2 : 0;
        // A centre beyond either end is measured from that end.
        t = std::clamp(t, 0.0f, 1.0f);
        return std::hypot(from.x + d.x * t - centre.x, from.y + d.y * t - centre.y) <= r;
    }
    constexpr float kStep = 0.05f;
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    // Other shapes are probed at points at most 0.05 apart: a path of 0.12 takes 3 steps and 4
    // probes. The minimum of 1 keeps a resting pointer from dividing by zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kStep)));
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        if (c->OverlapPoint({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t})) return true;
    }
    return false;
}

}  // namespace game
