#pragma once
// Hover reactions and a tooltip for one object, interface element or world object: once the pointer
// has rested HoverDelay seconds on it, OnPointerEntered and the tooltip; when it leaves, OnPointerExited,
// the tooltip cleared and the drawn pointer reset; a click while it has focus raises OnPointerSelected.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "game/presentation/PointerEvents.h"

namespace game {

class ControlSystem;

class ReactToPointer : public engine::Behaviour {
  public:
    engine::Ref<ControlSystem> Control;  // none: the scene's
    PointerReactor OnPointerEntered, OnPointerExited, OnPointerSelected;
    std::string TooltipMessage, AdditionalTooltipMessage;
    bool shouldLocalize = false;
    bool Disabled = false;
    bool IsUIElement = false;
    bool Left = false;
    bool Top = false;  // not read
    float HoverDelay = 0;

    bool _focused = false;
    float _hoverDelayTimer = 0;
    bool _delayElapsed = false;
    bool _focusTriggered = false;

    static void Describe(engine::Fields<ReactToPointer>& f);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool HasFocus() const { return _focused; }
    // The object shows its own pointer tooltip, so other labels leave it to that one.
    static bool Describes(const engine::GameObject* o);

  private:
    bool Hovered() const;
    void Leave();
    std::string Message() const;
    void OnClicked();
    int clickListener_ = 0;
    engine::Ref<ControlSystem> subscribedTo_;
};

}  // namespace game
