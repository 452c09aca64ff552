#pragma once
// A shadow that follows its owner, drawn with the owner's picture.
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace game {

class ObjShadow : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Owner;
    engine::Vec3 AddingVector{0.1f, -0.1f, 0.05f};
    static void Describe(engine::Fields<ObjShadow>& f);
    void LateUpdate() override;
    // Follows owner from now on, drawn with the owner's picture.
    void SetShadow(engine::GameObject* owner);
};

}  // namespace game
