#pragma once
// The desk movement mechanic shared by everything the player picks up: press lifts it, drag carries
// it under the pointer, release drops it (with Handed for 0.1 s), keys and the wheel turn it while it
// is carried, and TurnLastPos flies it back to where it was picked up. Item, GeneralMovement and the
// later tools and shop items derive from DeskMovement and only say what differs.
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace engine {
class AudioClip;
class AudioSource;
class Collider2D;
class Rigidbody2D;
}  // namespace engine

namespace game {

class DeskMovement : public engine::Behaviour {
  public:
    bool Handed = false;                  // released within the last 0.1 s; receivers react only then
    bool mouseDrag = false;               // the pointer carries it
    bool willDelete = false;              // the delete effect runs; no return movement
    bool turnLastPos = false;             // flying back to lastPos
    float moveSpeed = 500;                // units per second (carry and return)
    float rotationSpeed = 300;            // degrees per second (keys)
    float wheelRotationSpeed = 15000;     // degrees per second per unit of wheel axis
    engine::Ref<engine::Collider2D> col;  // the main shape
    engine::Vec3 curPosition{}, offset{}, realScale{1, 1, 1}, lastPos{};
    float lastRot = 0;
    engine::Ref<engine::AudioSource> ItemSound;  // drop sound
    engine::AudioClip* PickUpSound = nullptr;    // played on the same source when lifted

    static void Describe(engine::Fields<DeskMovement>& f);

    void Awake() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

    // Waits 0.02 s, then starts the flight back to the last resting pose.
    engine::Routine TurnLastPos();
    void StartTurnLastPos();
    // Stops the body twice (0.5 s and 0.6 s later), after something scattered the desk.
    engine::Routine StopRigidbody();
    void StartStopRigidbody();
    void CloseHanded() { Handed = false; }

    engine::Rigidbody2D* body() const;

  protected:
    // Layers by name while carried and at rest (an empty name keeps the current layer).
    virtual const char* DragLayer() const = 0;
    virtual const char* RestLayer() const = 0;
    // A second release within 0.1 s keeps Handed for a full 0.1 s only where this is true.
    virtual bool RestartsHandedWindow() const { return true; }
    virtual void OnRotationReset() {}
    virtual void OnRotated() {}  // turned this frame by keys or wheel
    virtual void OnPressed() {}
    virtual void OnReleased() {}
    void TakeParts();
    void StopBody();
    // Moves toward target in x and y by at most step; true when it arrived.
    bool MoveToward(engine::Vec3 target, float step);

  private:
    void Movement();
    void Rotation();
    void SetLayer(const char* name);
    engine::RoutineId turnRoutine_ = 0;
    bool lifted_ = false;  // raised one unit towards the viewer by a press
};

}  // namespace game
