#pragma once
// An effect that keeps facing the camera: it turns with the camera, at its own authored angle.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class BillboardFX : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> mainCamera;
    float originalRotation = 0;
    static void Describe(engine::Fields<BillboardFX>& f);
    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
