#pragma once
// The orthographic camera the world is drawn through, and the main camera.
#include <vector>

#include "Behaviour.h"
#include "Fields.h"
#include "Math.h"

namespace engine {

// An orthographic camera. The main camera is the enabled one with the lowest depth.
class Camera : public Behaviour {
  public:
    float orthographicSize = 5;  // half the view height, world units
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    Rect rect{0, 0, 1, 1};  // viewport, fraction of the screen (origin bottom-left)
    float depth = 0;
    static void Describe(Fields<Camera>& f);

    static Camera* main();
    static const std::vector<Camera*>& All();  // enabled cameras, in the order they were enabled
    void OnEnable() override;
    void OnDisable() override;

    float PixelsPerUnit() const;                       // screen pixels per world unit
    Rect PixelRect() const;                            // viewport in pixels, origin top-left
    Vec3 ScreenToWorldPoint(Vec2 screenPixels) const;  // z is the camera's z
    Vec2 WorldToScreenPoint(Vec3 world) const;         // pixels, origin top-left
    float aspect() const;
};

}  // namespace engine
