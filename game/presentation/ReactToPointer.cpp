/*
 * Turns the pointer's hover state into enter, exit and select events and passes the tooltip to the
 * ControlSystem. Update compares this frame's hover with the last one's and runs the delay timer,
 * while clicks arrive separately through a listener added in Start. Both paths share _focused, and
 * disabling the component resets the whole hover state through Leave.
 */
#include "game/presentation/ReactToPointer.h"

#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "game/content/LocalizationManager.h"
#include "game/presentation/ControlSystem.h"
#include "game/presentation/GameCanvas.h"

namespace game {

CLAIMDESK_COMPONENT(ReactToPointer);

void ReactToPointer::Describe(engine::Fields<ReactToPointer>& f) {
    using R = ReactToPointer;
    f.Field("Control", &R::Control)
        .Field("OnPointerEntered", &R::OnPointerEntered)
        .Field("OnPointerExited", &R::OnPointerExited)
        .Field("OnPointerSelected", &R::OnPointerSelected)
        .Field("TooltipMessage", &R::TooltipMessage)
        .Field("AdditionalTooltipMessage", &R::AdditionalTooltipMessage)
        .Field("shouldLocalize", &R::shouldLocalize)
        .Field("Disabled", &R::Disabled)
        .Field("IsUIElement", &R::IsUIElement)
        .Field("Left", &R::Left)
        .Field("Top", &R::Top)
        .Field("HoverDelay", &R::HoverDelay);
}

bool ReactToPointer::Describes(const engine::GameObject* o) {
    const auto* r = o ? o->GetComponent<ReactToPointer>() : nullptr;
    // Without a kit in the scene nothing draws it, and the other labels must go on naming the object.
    return r && r->Control && r->enabled() && !r->Disabled && !r->TooltipMessage.empty();
}

void ReactToPointer::Awake() {
    if (!Control) Control = engine::GameObject::FindObjectOfType<ControlSystem>(true);
}

void ReactToPointer::Start() {
    // Interface elements take no click listener here, so OnClicked does not raise their
    // OnPointerSelected.
    if (IsUIElement || !Control) return;
    subscribedTo_ = Control;
    clickListener_ = Control->PrimaryMouseClicked.AddListener([this] { OnClicked(); });
}

void ReactToPointer::OnClicked() {
    // An exception from a select listener is logged here and does not reach the code that raised
    // the click.
    try {
        if (IsDestroying() || gameObject().IsDestroying()) return;
        // Without a heads-up interface in the scene (map, shop) nothing hides it.
        const bool hudShown = !GameCanvas::instance || GameCanvas::instance->gameObject().activeInHierarchy();
        if (_focused && gameObject().activeInHierarchy() && hudShown) OnPointerSelected.Invoke();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ReactToPointer: ") + e.what());
    }
}

// The additional message is appended only on the localizing path, and is itself not translated.
std::string ReactToPointer::Message() const {
    if (!shouldLocalize) return TooltipMessage;
    const std::string shown = LocalizationManager::instance
                                  ? LocalizationManager::instance->Translate(TooltipMessage)
                                  : TooltipMessage;
    return shown + AdditionalTooltipMessage;
}

bool ReactToPointer::Hovered() const {
    if (!Control) return false;
    // Interface elements come first: a world object counts as hovered only while no interface
    // object is under the pointer.
    return Control->IsUiHovered(&gameObject()) ||
           (!Control->PrimaryHoveredUiObject() && Control->PrimaryHoveredObject() == &gameObject());
}

void ReactToPointer::Update() {
    if (Disabled) return;
    const bool hovered = Hovered();
    // The flag is set at the end of an earlier Update, so entering comes one frame after the delay
    // is reached. With HoverDelay 0.5 and frames of 0.2 seconds, the third hovered frame reaches
    // 0.6 and the fourth raises the event. _focusTriggered keeps it to once per hover.
    if (hovered && _delayElapsed && !_focusTriggered) {
        _focusTriggered = true;
        OnPointerEntered.Invoke();
        if (Control && !TooltipMessage.empty()) Control->OnPointerTooltipUpdated(Message());
        if (Control) Control->OnPointerTooltipUpdatedLeft(Left);
        // Disabled was false at the top of this method, so it can be true here only if something
        // called since then, such as an enter listener, set it.
        if (Disabled && Control) Control->OnPointerDisplayModeChanged({PointerDisplayMode::Locked});
    }
    // _focused is set from the first hovered frame, before the delay has run out, so an exit can
    // come without an enter before it.
    if (!hovered && _focused) {
        OnPointerExited.Invoke();
        if (Control && !TooltipMessage.empty()) Control->OnPointerTooltipUpdated("");
        if (Control) Control->OnPointerDisplayModeReset();
    }
    if (!hovered) {
        _hoverDelayTimer = 0;
        _delayElapsed = false;
        _focusTriggered = false;
    } else {
        // Real time: help on the interface must come while the game is stopped, and no faster at speed.
        _hoverDelayTimer += engine::Time::unscaledDeltaTime;
        if (_hoverDelayTimer >= HoverDelay) _delayElapsed = true;
    }
    // Stored last, because the exit check above needs the previous frame's value.
    _focused = hovered;
}

void ReactToPointer::Leave() {
    OnPointerExited.Invoke();
    if (Control) Control->OnPointerTooltipUpdated("");
    // A later hover starts over, as after any other leaving.
    _focused = _delayElapsed = _focusTriggered = false;
    _hoverDelayTimer = 0;
}

void ReactToPointer::OnDisable() {
    Leave();
}

void ReactToPointer::OnDestroy() {
    // Destroying disables first, and that was the leaving.
    if (subscribedTo_) subscribedTo_->PrimaryMouseClicked.RemoveListener(clickListener_);
}

}  // namespace game
