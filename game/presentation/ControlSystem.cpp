/*
 * Detect fills two hover lists from the pointer position, one for the world object and one for
 * interface elements, and the query methods read them. Update turns button releases into click
 * events, which Start ties to a fresh world ray that reports the object hit. The On methods pass
 * tooltip and display mode changes to whoever listens.
 */
#include "game/presentation/ControlSystem.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/presentation/GameCanvas.h"
#include "game/presentation/PointerViewController.h"

namespace game {

CLAIMDESK_COMPONENT(ControlSystem);

void ControlSystem::Describe(engine::Fields<ControlSystem>& f) {
    using C = ControlSystem;
    f.Field("Raycaster", &C::Raycaster)
        .Field("EventSystem", &C::EventSystem)
        .Field("Camera", &C::Camera)
        .Field("Pointer", &C::Pointer)
        .Field("PointerDisplayModeReset", &C::PointerDisplayModeReset)
        .Field("PrimaryMouseClicked", &C::PrimaryMouseClicked)
        .Field("SecondaryMouseClicked", &C::SecondaryMouseClicked)
        .Method("PrimaryMouseClicked", &C::OnPadClick)
        .Method("OnPointerDisplayModeReset", &C::OnPointerDisplayModeReset);
}

// Both buttons lead to RaiseObjectClicked, so a secondary click on a world object raises
// ObjectPrimaryClicked as well.
void ControlSystem::Start() {
    HoveredObjects.clear();
    HoveredUiObjects.clear();
    PrimaryMouseClicked.AddListener([this] { RaiseObjectClicked(); });
    SecondaryMouseClicked.AddListener([this] { RaiseObjectClicked(); });
}

// Returns the first live object the ray meets within kRayLength, or null. Layers that ignore the
// pointer are left out of the mask, so they cannot cover what lies behind them.
engine::GameObject* ControlSystem::WorldObjectAt(engine::Vec2 screen) const {
    uint32_t mask = 0;
    for (int l = 0; l < engine::Layers::kMax; ++l)
        if (!engine::Layers::IgnoresPointer(l)) mask |= 1u << l;
    for (const engine::RaycastHit2D& h :
         engine::Physics2D::GetRayIntersectionAll(screen, mask, Camera.get())) {
        // Stopping here, not skipping, relies on the hits coming nearest first.
        if (h.distance > kRayLength) break;
        engine::GameObject& o = h.collider->gameObject();
        if (o.IsDestroying() || !o.activeInHierarchy()) continue;
        engine::Rigidbody2D* rb = h.collider->attachedRigidbody();
        // A collider that belongs to a rigid body counts as the body's object, so one made of
        // several child colliders is hovered and clicked as one.
        return rb ? &rb->gameObject() : &o;
    }
    return nullptr;
}

// Casts anew at the moment of the click, since the hover list can be as old as the last physics
// step.
void ControlSystem::RaiseObjectClicked() {
    if (engine::GameObject* hit = WorldObjectAt(engine::Input::mousePosition()))
        ObjectPrimaryClicked.Invoke({hit});
}

// Both lists are emptied first, so each early return below leaves the interface list empty while
// the world object, if found, stays listed.
void ControlSystem::Detect(engine::Vec2 screen) {
    HoveredObjects.clear();
    HoveredUiObjects.clear();
    engine::GameObject* world = WorldObjectAt(screen);
    if (world) HoveredObjects.emplace_back(world);
    _pointerEventData.position = screen;
    engine::UIHit ui = engine::RaycastUIHit(screen);
    if (!ui.object) return;
    // With a Raycaster set, elements of other canvases do not count as hovered.
    if (Raycaster && ui.canvas != Raycaster->rootCanvas()) return;
    // A world-space interface hides only what lies behind it, as the pointer's own events decide.
    if (ui.worldSpace && world && ui.depth > world->transform().position().z) return;
    // The element and the elements it lies on, as a raycast through every graphic would list them.
    for (engine::Transform* t = &ui.object->transform(); t; t = t->parent()) {
        HoveredUiObjects.emplace_back(&t->gameObject());
        // The canvas itself is the last entry; its own parents are not listed.
        if (&t->gameObject() == &ui.canvas->gameObject()) break;
    }
}

void ControlSystem::FixedUpdate() {
    Detect(engine::Input::mousePosition());
}

void ControlSystem::Update() {
    using engine::Input;
    // A stopped game takes no physics steps; the pointer must still be followed, or a tooltip stays
    // up over whatever the pointer left.
    if (engine::Time::timeScale == 0) Detect(Input::mousePosition());
    if (Input::GetMouseButtonUp(0)) {
        // A release that ends a pad click only clears the flag, as OnPadClick has already raised
        // the event.
        if (padPressed_)
            padPressed_ = false;
        else
            PrimaryMouseClicked.Invoke();
    }
    if (Input::GetMouseButtonDown(1)) totalRotationAmount = 0;
    // The movement is a signed sum of x minus y: 0.06 right and 0.03 down add up to 0.09, still
    // under 0.1 and so a click. A longer drag, such as one that slides the desk, raises nothing.
    if (Input::GetMouseButtonUp(1) && std::abs(totalRotationAmount) < kClickMovement) {
        SecondaryMouseClicked.Invoke();
        if (GameCanvas::instance) GameCanvas::instance->OnDismissKey();
    }
    // Added after the release check, so the sum tested there is the one gathered in earlier
    // frames.
    if (Input::GetMouseButton(1))
        totalRotationAmount += Input::GetAxisRaw("Mouse X") - Input::GetAxisRaw("Mouse Y");
}

void ControlSystem::OnPadClick() {
    // The pad presses the pointer too (so dragging works); its release is this click, not another.
    padPressed_ = true;
    // The flag is set before the listeners run, so it already stands when the release arrives.
    PrimaryMouseClicked.Invoke();
}

engine::GameObject* ControlSystem::PrimaryHoveredObject() const {
    return HoveredObjects.empty() ? nullptr : HoveredObjects.front().get();
}

engine::GameObject* ControlSystem::PrimaryHoveredUiObject() const {
    return HoveredUiObjects.empty() ? nullptr : HoveredUiObjects.front().get();
}

// Also true for an element that the topmost one lies on, because Detect lists the parents up to
// the canvas.
bool ControlSystem::IsUiHovered(const engine::GameObject* o) const {
    for (const auto& r : HoveredUiObjects)
        if (r.get() == o) return true;
    return false;
}

void ControlSystem::OnPointerTooltipUpdated(const std::string& msg) {
    if (PointerTooltipUpdated.hasListeners()) PointerTooltipUpdated.Invoke(msg);
}

void ControlSystem::OnPointerTooltipUpdatedLeft(bool isLeft) {
    if (PointerTooltipUpdatedLeft.hasListeners()) PointerTooltipUpdatedLeft.Invoke(isLeft);
}

void ControlSystem::OnPointerDisplayModeChanged(const game::PointerDisplayModeChanged& e) {
    if (PointerDisplayModeChanged.hasListeners()) PointerDisplayModeChanged.Invoke(e);
}

void ControlSystem::OnPointerDisplayModeReset() {
    PointerDisplayModeReset.Invoke();
}

}  // namespace game
