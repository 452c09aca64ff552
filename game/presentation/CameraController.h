#pragma once
// The desk camera: slides sideways with the horizontal keys, between a fixed left edge and Limit.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class CameraController : public engine::Behaviour {
public:
    static CameraController* Instance;
    float Speed = 8;       // units per second with the keys
    float Limit = 0;       // right edge of the camera's x
    float LeftEdge = -2;
    static void Describe(engine::Fields<CameraController>& f);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};

}  // namespace game
