/*
 * Fits the camera on this object to a fixed aspect ratio, centred on the screen, and moves a
 * cursor sprite with the pointer, hiding it outside the playing area. Each LateUpdate fits the
 * camera first, because the cursor test reads the safeArea stored by that step.
 */
#include "game/presentation/AspectRatioHandler.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Registry.h"
#include "engine/Render.h"

namespace game {

CLAIMDESK_COMPONENT(AspectRatioHandler);

void AspectRatioHandler::Describe(engine::Fields<AspectRatioHandler>& f) {
    using A = AspectRatioHandler;
    f.Field("targetAspect", &A::targetAspect).Field("cursorSprite", &A::cursorSprite);
}

void AspectRatioHandler::Start() {
    AdjustCamera();
}

void AspectRatioHandler::LateUpdate() {
    AdjustCamera();
    RestrictCursorToPlayableArea();
}

// The result is in fractions of the screen. For a 16:9 target, 1920x1200 gives r = 0.9 and the
// rect {0, 0.05, 1, 0.9}, with bars above and below; 2560x1080 gives r = 1.333, w = 0.75 and
// {0.125, 0, 0.75, 1}, with bars at the sides.
engine::Rect AspectRatioHandler::ViewportFor(float screenWidth, float screenHeight, float target) {
    if (screenWidth <= 0 || screenHeight <= 0 || target <= 0) return {0, 0, 1, 1};
    const float r = (screenWidth / screenHeight) / target;
    if (r < 1) return {0, (1 - r) / 2, 1, r};
    const float w = 1 / r;
    return {(1 - w) / 2, 0, w, 1};
}

void AspectRatioHandler::AdjustCamera() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    const auto w = static_cast<float>(engine::RenderSystem::Width()),
               h = static_cast<float>(engine::RenderSystem::Height());
    // Without a screen (headless without rendering) there is nothing to fit.
    if (w <= 0 || h <= 0) return;
    cam->rect = ViewportFor(w, h, targetAspect);
    safeArea = cam->rect;
    cam->backgroundColor = {0, 0, 0, 1};
}

void AspectRatioHandler::RestrictCursorToPlayableArea() {
    if (!cursorSprite) return;
    const auto* cam = engine::Camera::main();
    const auto w = static_cast<float>(engine::RenderSystem::Width()),
               h = static_cast<float>(engine::RenderSystem::Height());
    // Both sizes are divisors below, so a zero must not get past this point.
    if (!cam || w <= 0 || h <= 0) return;
    const engine::Vec2 pointer = engine::Input::mousePosition();
    const engine::Vec3 world = cam->ScreenToWorldPoint(pointer);
    cursorSprite->transform().SetPosition({world.x, world.y, 0});
    // Fractions from the bottom-left, as the viewport is; the bottom 60 pixels of the playing area
    // are the interface's, not the desk's.
    const engine::Vec2 at{pointer.x / w, 1 - pointer.y / h};
    const float strip = 60 / h;
    // Raising the bottom edge and shortening the height by the same strip leaves the top edge in
    // place. At a height of 1080 with a full viewport the strip is 0.056, so a pointer at y 1050
    // maps to 0.028 and the sprite is hidden.
    const engine::Rect shown{safeArea.x, safeArea.y + strip, safeArea.w, safeArea.h - strip};
    cursorSprite->SetActive(shown.Contains(at));
}

}  // namespace game
