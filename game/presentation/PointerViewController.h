#pragma once
// The drawn pointer of the tooltip kit and its tooltip: a normal and a locked look, and a box with the
// hovered object's message on the right of the pointer, or on its left when the pointer is far right.
// An interface element on a screen-space canvas, anchored at the middle of the screen.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "game/presentation/PointerEvents.h"

namespace engine {
class Text;
class RectTransform;
}  // namespace engine

namespace game {

class ControlSystem;

class PointerViewController : public engine::Behaviour {
  public:
    // Anchored x (canvas units from the middle) beyond which the tooltip opens to the left.
    static constexpr float kLeftFrom = 460;

    PointerMode Mode = PointerMode::Mouse;
    engine::Ref<ControlSystem> Control;                           // none: the scene's
    PointerDisplayMode DisplayMode = PointerDisplayMode::Normal;  // not read
    engine::Ref<engine::GameObject> NormalPointerDisplay, LockedPointerDisplay;
    float PointerSpeed = 0;  // not read
    engine::Vec3 Offset{};
    std::string TooltipMessage;
    engine::Ref<engine::Text> TooltipText, TooltipTextLeft;
    engine::Ref<engine::GameObject> TooltipDisplay, TooltipDisplayLeft;
    bool isLeft = false;  // stored only
    engine::Vec3 _pointerPosition{};
    game::PointerDisplayModeChanged _defaultConfig{PointerDisplayMode::Normal};

    static void Describe(engine::Fields<PointerViewController>& f);
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void ChangeDisplayMode(const game::PointerDisplayModeChanged& change);
    engine::Vec2 Position() const { return {_pointerPosition.x, _pointerPosition.y}; }
    // The message as shown: every backslash removed.
    static std::string Shown(const std::string& message);

  private:
    void ShowTooltip(bool left);
    bool FitsRight();  // the right box, sized for the message, ends inside the screen
    // Keeps a shown box on the screen: pushed in from the side it would leave, below the pointer when
    // there is no room above it.
    void KeepOnScreen(engine::GameObject& box, int side);
    // Where each box (0 right, 1 left) was authored, so the pushes of one frame never add up.
    struct BoxHome {
        engine::Vec2 position{};
        bool known = false;
    };
    BoxHome homes_[2];
    void Unsubscribe();
    int tooltipId_ = 0, leftId_ = 0, modeId_ = 0, resetId_ = 0;
    engine::Ref<ControlSystem> subscribedTo_;
};

}  // namespace game
