#pragma once
// What the pointer is over, for the tooltip kit: the interface elements under it (topmost first) and
// the world object a ray from the main camera meets, refreshed every physics step; pointer releases
// become click events. One per scene; reactors and the drawn pointer listen to its events.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "game/presentation/PointerEvents.h"

namespace engine {
class Camera;
class Canvas;
class EventSystem;
}  // namespace engine

namespace game {

class PointerViewController;

struct InterfacePointerEvent {
    engine::Vec2 position{};  // screen pixels
};

class ControlSystem : public engine::Behaviour {
  public:
    static constexpr float kRayLength = 100;       // world units in front of the camera
    static constexpr float kClickMovement = 0.1f;  // secondary press movement that is still a click

    engine::Ref<engine::Canvas> Raycaster;  // the interface in use; none: every canvas
    engine::Ref<engine::EventSystem> EventSystem;
    InterfacePointerEvent _pointerEventData;
    engine::Ref<engine::Camera> Camera;  // none: the main camera
    engine::Ref<PointerViewController> Pointer;

    PointerEvent<std::string> PointerTooltipUpdated;
    PointerEvent<bool> PointerTooltipUpdatedLeft;
    PointerEvent<game::PointerDisplayModeChanged> PointerDisplayModeChanged;
    PointerAction PointerDisplayModeReset;
    PointerAction PrimaryMouseClicked;
    PointerAction SecondaryMouseClicked;
    PointerEvent<game::ObjectPrimaryClicked> ObjectPrimaryClicked;

    float totalRotationAmount = 0;
    std::vector<engine::Ref<engine::GameObject>> HoveredObjects;    // at most one
    std::vector<engine::Ref<engine::GameObject>> HoveredUiObjects;  // topmost first

    static void Describe(engine::Fields<ControlSystem>& f);
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    engine::GameObject* PrimaryHoveredObject() const;
    engine::GameObject* PrimaryHoveredUiObject() const;
    bool IsUiHovered(const engine::GameObject* o) const;

    void OnPointerTooltipUpdated(const std::string& msg);
    void OnPointerTooltipUpdatedLeft(bool isLeft);
    void OnPointerDisplayModeChanged(const game::PointerDisplayModeChanged& e);
    void OnPointerDisplayModeReset();
    // The pad's click: raised at once; the pointer release the pad makes afterwards is the same click.
    void OnPadClick();

    // Refreshes both hover lists for the pointer at this screen point.
    void Detect(engine::Vec2 screen);

  private:
    engine::GameObject* WorldObjectAt(engine::Vec2 screen) const;
    void RaiseObjectClicked();
    bool padPressed_ = false;
};

}  // namespace game
