/*
 * Lets the player pick up, carry, turn and put down a desk object. A press stores the pose and
 * lifts the object, drag events only set a target, and Update moves towards it and reads the
 * turning keys. A release opens a short Handed window in which others, such as Barrier, can react
 * to the object. A refusal goes through StartTurnLastPos, after which Movement flies it back to
 * the stored pose. Setting willDelete shuts out the pointer and the flight back.
 */
#include "game/deskday/DeskMovement.h"

#include <cmath>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Input.h"
#include "engine/Keys.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/Time.h"

namespace game {

using engine::Input;
using engine::Vec3;

namespace {
const std::string kWheelAxis = "Mouse ScrollWheel";  // built once: read every carried frame
}  // namespace

void DeskMovement::Describe(engine::Fields<DeskMovement>& f) {
    using D = DeskMovement;
    f.Field("Handed", &D::Handed)
        .Field("mouseDrag", &D::mouseDrag)
        .Field("willDelete", &D::willDelete)
        .Field("turnLastPos", &D::turnLastPos)
        .Field("moveSpeed", &D::moveSpeed)
        .Field("rotationSpeed", &D::rotationSpeed)
        .Field("wheelRotationSpeed", &D::wheelRotationSpeed)
        .Field("PickUpSound", &D::PickUpSound)
        .Method("CloseHanded", &D::CloseHanded)
        .Method("TurnLastPos", &D::StartTurnLastPos)
        .Method("StopRigidbody", &D::StartStopRigidbody);
}

// Takes the current scale as the resting one, so it must run while the object is not enlarged by a
// press.
void DeskMovement::TakeParts() {
    col = nullptr;
    // The main shape is the first non-circular one; circles are helper shapes.
    for (auto* c : gameObject().GetComponents<engine::Collider2D>())
        if (!dynamic_cast<engine::CircleCollider2D*>(c)) {
            col = c;
            break;
        }
    // With circles only, the first of them serves; col stays null when there is no collider at
    // all.
    if (!col) col = GetComponent<engine::Collider2D>();
    ItemSound = GetComponent<engine::AudioSource>();
    lastPos = transform().position();
    lastRot = transform().angle();
    realScale = transform().localScale;
}

void DeskMovement::Awake() {
    TakeParts();
}

engine::Rigidbody2D* DeskMovement::body() const {
    return GetComponent<engine::Rigidbody2D>();
}

void DeskMovement::StopBody() {
    if (auto* b = body()) {
        b->SetVelocity({0, 0});
        b->SetAngularVelocity(0);
    }
}

void DeskMovement::SetLayer(const char* name) {
    if (!name) return;
    int l = engine::Layers::NameToLayer(name);
    // An unknown layer name gives a negative number, and the object then keeps its layer.
    if (l >= 0) gameObject().layer = l;
}

// ---- pointer ----

void DeskMovement::OnPointerDown(const engine::PointerEventData& e) {
    if (e.button != 0 || engine::Time::timeScale == 0 || willDelete) return;
    lastPos = transform().position();
    lastRot = transform().angle();
    // Scaled from realScale, not from the current scale, so a second press without a release stays
    // at 1.2 times and does not grow to 1.44.
    transform().localScale = {realScale.x * 1.2f, realScale.y * 1.2f, realScale.z};
    // Lifted once: an object that is somehow still up is not raised again, so it never creeps
    // towards the viewer over everything else on the desk.
    if (!lifted_) {
        Vec3 p = transform().position();
        transform().SetPosition({p.x, p.y, p.z - 1});
        lifted_ = true;
    }
    StopBody();
    if (ItemSound && PickUpSound && ItemSound->isActiveAndEnabled())
        ItemSound->PlayOneShot(PickUpSound, 0.7f);
    OnPressed();
}

void DeskMovement::OnDrag(const engine::PointerEventData& e) {
    if (e.button != 0 || engine::Time::timeScale == 0 || willDelete) return;
    SetLayer(DragLayer());
    Vec3 p = transform().position();
    // Taken on the first drag event only, to keep the grabbed point under the pointer: object at x
    // 3 and pointer at 2.5 give 0.5, so a pointer at 4 sets the target to 4.5.
    if (!mouseDrag) offset = {p.x - e.worldPosition.x, p.y - e.worldPosition.y, 0};
    curPosition = {e.worldPosition.x + offset.x, e.worldPosition.y + offset.y, p.z};
    mouseDrag = true;
    turnLastPos = false;
}

void DeskMovement::OnPointerUp(const engine::PointerEventData& e) {
    if (e.button != 0 || willDelete) return;
    // Let go during a pause (the button was pressed before it): the object is put down where it
    // stands, but nothing is handed over and nothing sounds until the game runs again. Ignoring the
    // release would leave it carried, lifted and turning with the keys after the pause.
    const bool paused = engine::Time::timeScale == 0;
    if (paused && !mouseDrag && !lifted_) return;
    SetLayer(RestLayer());
    if (!paused) {
        if (ItemSound && ItemSound->isActiveAndEnabled() && ItemSound->clip) ItemSound->Play();
        Handed = true;
        // Without this, a second release 0.05 s after the first would lose Handed after another
        // 0.05 s, when the first release's pending call fires.
        if (RestartsHandedWindow()) CancelInvoke(&DeskMovement::CloseHanded);
        Invoke(&DeskMovement::CloseHanded, 0.1f);
    }
    mouseDrag = false;
    transform().localScale = realScale;
    if (lifted_) {
        Vec3 p = transform().position();
        transform().SetPosition({p.x, p.y, p.z + 1});
        lifted_ = false;
    }
    OnReleased();
}

// ---- per frame ----

void DeskMovement::Update() {
    Movement();
    Rotation();
}

// Moves at most step along the straight line and returns true on arrival; z is kept, so the lift
// survives. With the target 3 right and 4 up, the distance is 5 and a step of 1 moves by 0.6 and
// 0.8. Within one step it lands exactly, without overshooting.
bool DeskMovement::MoveToward(Vec3 target, float step) {
    Vec3 p = transform().position();
    float dx = target.x - p.x, dy = target.y - p.y;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d <= step || d == 0) {
        transform().SetPosition({target.x, target.y, p.z});
        return true;
    }
    transform().SetPosition({p.x + dx / d * step, p.y + dy / d * step, p.z});
    return false;
}

void DeskMovement::Movement() {
    float step = moveSpeed * engine::Time::deltaTime;
    // Carrying comes before any flight back.
    if (mouseDrag) {
        MoveToward(curPosition, step);
        return;
    }
    if (!turnLastPos || willDelete) return;
    // Flying back passes through everything and keeps the pose it had when picked up.
    if (col && !col->isTrigger()) col->SetTrigger(true);
    transform().SetAngle(lastRot);
    MoveToward(lastPos, step);
    Vec3 p = transform().position();
    // Being within 0.1 on both axes ends the flight, so the object can stop slightly short of
    // lastPos. Its shape then turns solid again, and any speed the body picked up on the way is
    // cleared.
    if (std::fabs(p.x - lastPos.x) <= 0.1f && std::fabs(p.y - lastPos.y) <= 0.1f) {
        turnLastPos = false;
        if (col) col->SetTrigger(false);
        StopBody();
    }
}

void DeskMovement::Rotation() {
    if (!mouseDrag || engine::Time::timeScale == 0) return;
    if (Input::GetMouseButtonDown(2) || Input::GetKeyDown(engine::Key::Tab)) {
        transform().SetAngle(0);
        OnRotationReset();
    }
    float dt = engine::Time::deltaTime;
    // The keys come before the wheel, which is read only when none of them is held. A reset in the
    // same frame does not skip this, so a held key turns on from angle 0.
    if (Input::GetKey(engine::Key::E) || Input::GetKey(engine::Key::R)) {
        transform().Rotate(-rotationSpeed * dt);
        OnRotated();
    } else if (Input::GetKey(engine::Key::Q)) {
        transform().Rotate(rotationSpeed * dt);
        OnRotated();
    } else if (float wheel = Input::GetAxis(kWheelAxis); wheel != 0) {
        transform().Rotate(wheel * wheelRotationSpeed * dt);
        OnRotated();
    }
}

// ---- routines ----

engine::Routine DeskMovement::TurnLastPos() {
    co_await engine::Seconds(0.02f);
    turnLastPos = true;
}

void DeskMovement::StartTurnLastPos() {
    // Barrier can ask on every physics step while Handed is set; a request during the short wait
    // must not start a second routine.
    if (willDelete || !gameObject().activeInHierarchy() || IsRoutineRunning(turnRoutine_)) return;
    turnRoutine_ = StartRoutine(TurnLastPos());
}

// Stops the body twice, the second time to clear speed gained in the 0.1 s after the first.
engine::Routine DeskMovement::StopRigidbody() {
    co_await engine::Seconds(0.5f);
    StopBody();
    co_await engine::Seconds(0.1f);
    StopBody();
}

void DeskMovement::StartStopRigidbody() {
    if (gameObject().activeInHierarchy()) StartRoutine(StopRigidbody());
}

}  // namespace game
