/*
 * Holds the marker over its parent item in world terms, undoing the item's turn and scale. Awake
 * records the authored scale and height, and Follow applies them again on each LateUpdate.
 */
#include "game/tools/PuzzleMarker.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace game {

CLAIMDESK_COMPONENT(PuzzleMarker);

void PuzzleMarker::Describe(engine::Fields<PuzzleMarker>& f) {
    f.Field("Height", &PuzzleMarker::Height)
        .Field("Depth", &PuzzleMarker::Depth)
        .Field("Bob", &PuzzleMarker::Bob)
        .Field("Period", &PuzzleMarker::Period);
}

void PuzzleMarker::Awake() {
    authoredScale_ = transform().localScale;
    // The authored local height becomes a world height: 1.1 under a parent scale of 0.8 gives
    // 0.88.
    if (engine::Transform* item = transform().parent())
        Height = transform().localPosition.y * item->lossyScale().y;
    Follow();
}

void PuzzleMarker::LateUpdate() {
    Follow();
}

void PuzzleMarker::Follow() {
    engine::Transform* item = transform().parent();
    if (!item) return;
    const engine::Vec3 p = item->position();
    constexpr float kTau = 6.2831853f;
    const float phase = Period > 0 ? static_cast<float>(std::fmod(engine::Time::time, Period)) / Period : 0;
    // Rises from 0 to Bob and back within one period: with Bob 0.12, phase 0 gives 0, 0.25 gives
    // 0.06 and 0.5 gives 0.12.
    const float rise = Bob * 0.5f * (1 - std::cos(kTau * phase));
    // Upright and the same size whether the item is turned or lifted.
    transform().SetPosition({p.x, p.y + Height + rise, Depth});
    transform().SetAngle(0);
    const engine::Vec2 s = item->lossyScale();
    if (s.x != 0 && s.y != 0)
        transform().localScale = {authoredScale_.x / s.x, authoredScale_.y / s.y, authoredScale_.z};
}

}  // namespace game
