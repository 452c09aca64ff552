/*
 * Start stores the object's own angle and falls back to the main camera if none is wired;
 * LateUpdate then sets the sum, so a camera at 30 and an own angle of 15 give 45.
 */
#include "game/presentation/BillboardFX.h"

#include "engine/Registry.h"
#include "engine/Render.h"

namespace game {

CLAIMDESK_COMPONENT(BillboardFX);

void BillboardFX::Describe(engine::Fields<BillboardFX>& f) {
    f.Field("mainCamera", &BillboardFX::mainCamera).Field("originalRotation", &BillboardFX::originalRotation);
}

void BillboardFX::Start() {
    originalRotation = transform().angle();
    if (!mainCamera && engine::Camera::main()) mainCamera = &engine::Camera::main()->gameObject();
}

void BillboardFX::LateUpdate() {
    if (mainCamera) transform().SetAngle(mainCamera->transform().angle() + originalRotation);
}

}  // namespace game
