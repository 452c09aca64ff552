#pragma once
// Follows a target's x, y and rotation from outside the hierarchy, keeping its own depth.
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace game {

class PhonePositioner : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> target;
    static void Describe(engine::Fields<PhonePositioner>& f);
    void Start() override;
    void Update() override;
};

}  // namespace game
