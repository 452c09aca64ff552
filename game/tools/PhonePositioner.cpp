/*
 * Start detaches the object from its parent; from then on Update copies the target's place and
 * angle each frame, or destroys the object once the target is gone.
 */
#include "game/tools/PhonePositioner.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(PhonePositioner);

void PhonePositioner::Describe(engine::Fields<PhonePositioner>& f) {
    f.Field("target", &PhonePositioner::target);
}

void PhonePositioner::Start() {
    // Without a parent it no longer takes on the scale or turn of the hierarchy.
    transform().SetParent(nullptr, true);
}

void PhonePositioner::Update() {
    // Detached, it would outlive the puzzle that owned its target.
    if (!target) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    const engine::Vec3 t = target->transform().position();
    transform().SetPosition({t.x, t.y, transform().position().z});
    transform().SetAngle(target->transform().angle());
}

}  // namespace game
