#pragma once
// The desk camera: slides sideways only, with the horizontal keys (or a pad's stick and d-pad), by
// dragging with the secondary pointer button and by the glide after a drag, between a fixed left edge
// and Limit (the game manager widens Limit with the desk). It stands still while a puzzle is open.
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace game {

class CameraController : public engine::Behaviour {
  public:
    static CameraController* Instance;

    float Speed = 8;         // units per second with the keys
    float DragSpeed = 1;     // 1: the desk stays under the dragging pointer
    float Deceleration = 6;  // glide damping per second
    float Limit = 0;         // right edge of the camera's x
    float LeftEdge = -2;
    bool mouseMove = false;     // a secondary-button drag is in progress
    float currentSpeed = 0;     // units per frame of the last drag step, then of the glide
    engine::Vec3 startPose{};   // where the camera stood when the scene started; Space returns there
    engine::Vec2 dragOrigin{};  // pointer (screen px) at the last drag step

    static void Describe(engine::Fields<CameraController>& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void Move();
    void MouseMove();
    void ApplyInertia();
    // The right edge as the camera obeys it (never left of the left edge).
    float RightEdge() const;
    // Glides to x (kept within the edges) over a moment; keys, a drag or Space take over at once.
    void SlideTo(float x);
    // The on-screen arrows: back to the counter, and one view further along the desk.
    void SlideHome();
    void SlideRight();
    bool Sliding() const { return sliding_; }

  private:
    // Moves x by dx, never past either edge.
    void Slide(float dx);
    void GlideToTarget();
    bool sliding_ = false;
    float slideTarget_ = 0;
};

}  // namespace game
