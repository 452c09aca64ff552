/*
 * Keeps this object at the owner's position plus AddingVector, with the owner's angle and world
 * scale. LateUpdate copies that placement each frame, whereas SetShadow copies the picture once,
 * so a later change of the owner's sprite needs another call.
 */
#include "game/presentation/ObjShadow.h"

#include "engine/Registry.h"
#include "engine/Render.h"

namespace game {

CLAIMDESK_COMPONENT(ObjShadow);

void ObjShadow::Describe(engine::Fields<ObjShadow>& f) {
    f.Field("Owner", &ObjShadow::Owner).Field("AddingVector", &ObjShadow::AddingVector);
}

void ObjShadow::LateUpdate() {
    if (!Owner) return;
    engine::Transform& o = Owner->transform();
    transform().SetPosition(o.position() + AddingVector);
    transform().SetAngle(o.angle());
    engine::Vec2 s = o.lossyScale();
    engine::Transform* parent = transform().parent();
    engine::Vec2 ps = parent ? parent->lossyScale() : engine::Vec2{1, 1};
    // Dividing by the parent's world scale cancels it: an owner at 2 under a parent at 4 gives a
    // local 0.5, and 0.5 * 4 is 2 again. A parent scale of 0 cannot be divided by, so the owner's
    // value is used directly.
    transform().localScale = {ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, 1};
}

void ObjShadow::SetShadow(engine::GameObject* owner) {
    Owner = owner;
    auto* mine = GetComponent<engine::SpriteRenderer>();
    auto* theirs = owner ? owner->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (mine && theirs) {
        mine->sprite = theirs->sprite;
        mine->flipX = theirs->flipX;
        mine->flipY = theirs->flipY;
        mine->size = theirs->size;
    }
    LateUpdate();
}

}  // namespace game
