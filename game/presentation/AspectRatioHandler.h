#pragma once
// Keeps the desk picture at one aspect ratio: a narrower screen gets bars above and below, a wider
// one bars at the sides, so every screen shows the same width of desk.
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class AspectRatioHandler : public engine::Behaviour {
  public:
    float targetAspect = 16.0f / 9.0f;             // width over height
    engine::Rect safeArea{0, 0, 1, 1};             // the visible playing area, in viewport fractions
    engine::Ref<engine::GameObject> cursorSprite;  // the game's own pointer picture in the world; optional

    static void Describe(engine::Fields<AspectRatioHandler>& f);
    void Start() override;
    void LateUpdate() override;

    void AdjustCamera();
    void RestrictCursorToPlayableArea();
    // The viewport for a screen of this many pixels; the whole screen for a bad size.
    static engine::Rect ViewportFor(float screenWidth, float screenHeight, float targetAspect);
};

}  // namespace game
