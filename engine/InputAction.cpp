/*
 * Turns control readings into action phases and callbacks. Adding a binding compiles its path into
 * controls and notes which sources, keys and pad buttons it reads; enabling records a starting
 * state and puts the action on the list of enabled ones. Each evaluation reads the bindings, picks
 * the strongest reading and steps the phase by the action's type, raising callbacks through Enter
 * and Raise. A callback may disable or destroy the action, so every step after a raise first
 * checks the returned flag before touching members again.
 */
#include "InputAction.h"

#include <algorithm>
#include <cmath>

#include "Input.h"
#include "InputActionAsset.h"
#include "InputActionMap.h"
#include "internal/CompiledBinding.h"
#include "internal/InputActionSystem.h"

namespace engine {

using namespace input_detail;

// The sign is dropped, so an axis at -0.6 counts as actuated as far as one at 0.6.
float InputValue::Magnitude() const {
    return vector ? v.Length() : std::fabs(v.x);
}

// The callable sits in a shared_ptr so that the list copied in Raise keeps it alive even if it
// unsubscribes itself while running.
int InputAction::Callbacks::Add(Fn fn, const void* owner) {
    int id = nextId_++;
    entries_.push_back({id, owner, std::make_shared<Fn>(std::move(fn))});
    return id;
}
void InputAction::Callbacks::Remove(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}
// Subscriptions made without an owner, including those through +=, are stored with null, so
// passing null removes all of them.
void InputAction::Callbacks::RemoveOwner(const void* owner) {
    std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
}
// nextId_ keeps counting, so an id from before the clear cannot remove a later subscription.
void InputAction::Callbacks::Clear() {
    entries_.clear();
}

template <>
float InputAction::CallbackContext::ReadValue<float>() const {
    // A vector loses its direction here: (-0.6, 0.8) reads as 1, while a plain number keeps its
    // sign.
    return value.vector ? value.Magnitude() : value.v.x;
}
template <>
Vec2 InputAction::CallbackContext::ReadValue<Vec2>() const {
    return value.v;
}
template <>
bool InputAction::CallbackContext::ReadValue<bool>() const {
    return ReadValueAsButton();
}
// Compares with the press point alone, without the lower release point. With the default settings
// a trigger easing from 0.6 to 0.45 reads false here, while the action's own ReadValue<bool> still
// returns true.
bool InputAction::CallbackContext::ReadValueAsButton() const {
    return value.Magnitude() >= InputActionSettings::defaultButtonPressPoint;
}

template <>
float InputAction::ReadValue<float>() const {
    return value_.vector ? value_.Magnitude() : value_.v.x;
}
template <>
Vec2 InputAction::ReadValue<Vec2>() const {
    return value_.v;
}
template <>
bool InputAction::ReadValue<bool>() const {
    return pressed_;
}

InputAction::InputAction(std::string name, InputActionType type, const std::string& binding,
                         std::string expectedControlType)
    : name_(std::move(name)), type_(type), expectedControlType_(std::move(expectedControlType)) {
    if (!binding.empty()) AddBinding(binding);
}

// Clearing the shared flag tells a Raise still on the stack that the object is gone. No canceled
// callback is raised on destruction.
InputAction::~InputAction() {
    *alive_ = false;
    if (ActionSystem::updating) ActionSystem::gone.push_back(this);
    std::erase(ActionSystem::Enabled(), this);
}

// A composite gets one entry for itself in bindings_ and one for each part, but a single one in
// compiled_: four parts make five descriptions. The masks and key list built here decide which
// events Reads lets through, so each control must pass through note.
void InputAction::AddCompiled(std::unique_ptr<CompiledBinding> b, const std::string& name) {
    InputBinding desc;
    desc.name = name;
    desc.path = b->path;
    desc.groups = b->groups;
    desc.action = name_;
    desc.isComposite = b->kind != CompositeKind::None;
    bindings_.push_back(desc);
    auto note = [this](const Control& c) {
        sources_ |= Bit(c.src);
        if (c.src == Src::Key) {
            // A key control may carry two codes; zero marks an empty slot and is skipped.
            for (KeyCode k : {c.a, c.b})
                if (k && std::find(keys_.begin(), keys_.end(), k) == keys_.end()) keys_.push_back(k);
        }
        if (c.src == Src::PadButton) padButtons_ |= 1u << c.a;
        if (c.src == Src::PadDpad)
            for (GamepadButton d : {GamepadButton::DpadUp, GamepadButton::DpadDown, GamepadButton::DpadLeft,
                                    GamepadButton::DpadRight})
                padButtons_ |= 1u << static_cast<int>(d);
    };
    for (const Control& c : b->controls) note(c);
    for (const PartBinding& p : b->parts) {
        for (const Control& c : p.controls) note(c);
        InputBinding part;
        part.name = p.part;
        part.path = p.controls.empty() ? "" : p.controls.front().path;
        // A part without groups of its own takes those of the composite.
        part.groups = p.groups.empty() ? b->groups : p.groups;
        part.action = name_;
        part.isPartOfComposite = true;
        bindings_.push_back(part);
    }
    // A binding added while enabled starts from the present state, as if it had always been there.
    if (type_ == InputActionType::PassThrough && enabled_)
        b->last = ReadBinding(*b, Input::State(), FilterFor(map_ ? map_->asset() : nullptr)).value;
    compiled_.push_back(std::move(b));
}

InputAction& InputAction::AddBinding(const std::string& path, const std::string& groups) {
    auto b = std::make_unique<CompiledBinding>();
    b->path = path;
    // The path is resolved before anything is stored, so a bad one leaves the action unchanged.
    // The rethrow puts the action's name in front of the message.
    try {
        b->controls = ResolvePath(path);
    } catch (const InputActionError& e) {
        throw InputActionError("action \"" + name_ + "\": " + e.what());
    }
    b->groups = SplitGroups(groups);
    AddCompiled(std::move(b), "");
    return *this;
}

InputAction& InputAction::AddCompositeBinding(const std::string& composite,
                                              const std::vector<std::pair<std::string, std::string>>& parts,
                                              const std::string& groups, const std::string& mode) {
    std::vector<PartSpec> specs;
    for (auto& [part, path] : parts) specs.push_back({part, path, {}});
    try {
        AddCompiled(BuildComposite(composite, specs, SplitGroups(groups), mode, ""), composite);
    } catch (const InputActionError& e) {
        throw InputActionError("action \"" + name_ + "\": " + e.what());
    }
    return *this;
}

// The source mask rejects cheaply first, then the event type narrows the test to the exact key or
// button. Other event types pass on the mask alone, which may cost a needless evaluation but does
// not lose a change.
bool InputAction::Reads(const InputEvent& e, uint32_t sources) const {
    if (!(sources_ & sources)) return false;
    switch (e.type) {
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            return (sources_ & Bit(Src::AnyKey)) ||
                   std::find(keys_.begin(), keys_.end(), e.key) != keys_.end();
        case InputEvent::Type::ControllerButtonDown:
        case InputEvent::Type::ControllerButtonUp:
            // The range test must come before the shift, as shifting a 32-bit value by 32 or more,
            // or by a negative count, is undefined.
            return e.button >= 0 && e.button < 32 && (padButtons_ & (1u << e.button));
        case InputEvent::Type::ControllerAxis:
            return sources_ & (Bit(Src::PadStick) | Bit(Src::PadTrigger));
        default:
            return true;
    }
}

// Press, release and performance have separate frame stamps, so a tap within one frame can make
// all three queries true.
bool InputAction::WasPressedThisFrame() const {
    return pressedFrame_ == ActionSystem::frame;
}
bool InputAction::WasReleasedThisFrame() const {
    return releasedFrame_ == ActionSystem::frame;
}
bool InputAction::WasPerformedThisFrame() const {
    return performedFrame_ == ActionSystem::frame;
}

// Forgets what the action knew and takes the given state as its starting point. With the initial
// check on, last stays at rest, so a pass-through control already moved counts as a change at the
// next evaluation.
void InputAction::Baseline(const InputState& state) {
    value_ = {};
    control_.clear();
    pressed_ = false;
    waitForRelease_ = false;
    Filter f = FilterFor(map_ ? map_->asset() : nullptr);
    float best = 0;
    for (auto& b : compiled_) {
        Reading r = ReadBinding(*b, state, f);
        best = std::max(best, r.mag);
        // Without the initial check a pass-through action reacts only to changes after it was enabled.
        b->last = type_ == InputActionType::PassThrough && !initialStateCheck_ ? r.value : InputValue{};
    }
    // A button held down when the action is enabled does not press it; it has to be let go first.
    if (type_ == InputActionType::Button && !initialStateCheck_ && best > 0) waitForRelease_ = true;
}

void InputAction::Enable() {
    if (enabled_) return;
    enabled_ = true;
    phase_ = InputActionPhase::Waiting;
    Baseline(Input::State());
    fresh_ = true;
    ActionSystem::Enabled().push_back(this);
}

// The action leaves the enabled list and its value is cleared before canceled is raised, so
// subscribers see a zero value and an empty control, and a nested Disable returns at once.
void InputAction::Disable() {
    if (!enabled_) return;
    enabled_ = false;
    std::erase(ActionSystem::Enabled(), this);
    bool wasInProgress = inProgress();
    value_ = {};
    control_.clear();
    if (pressed_) {
        pressed_ = false;
        releasedFrame_ = ActionSystem::frame;
    }
    if (wasInProgress) {
        phase_ = InputActionPhase::Canceled;
        if (!Raise(canceled, InputActionPhase::Canceled)) return;
    }
    // A canceled callback may have enabled the action again; its new phase must then stand.
    if (!enabled_) phase_ = InputActionPhase::Disabled;
}

bool InputAction::Raise(Callbacks& list, InputActionPhase phase) {
    // This local copy of the pointer outlives the action, so the flag can still be read after a
    // callback destroys it.
    std::shared_ptr<bool> alive = alive_;
    // Iterating over a copy lets callbacks add or remove subscribers freely; one added during the
    // round is first called at the next raise.
    auto entries = list.entries_;
    CallbackContext ctx;
    ctx.action = this;
    ctx.phase = phase;
    ctx.value = value_;
    ctx.control = control_;
    for (const auto& e : entries) {
        if (!*alive) return false;
        // Skip subscribers removed by an earlier callback of this round.
        bool still = std::any_of(list.entries_.begin(), list.entries_.end(),
                                 [&](const auto& x) { return x.id == e.id; });
        if (still) (*e.fn)(ctx);
    }
    return *alive;
}

void InputAction::Evaluate(const InputState& st, int64_t frame) {
    Reading best;
    std::vector<Change> changes;
    ReadBindings(st, best, changes);
    switch (type_) {
        case InputActionType::Button:
            EvaluateButton(best, frame);
            break;
        case InputActionType::Value:
            EvaluateValue(best, frame);
            break;
        case InputActionType::PassThrough:
            EvaluatePassThrough(best.mag, changes, frame);
            break;
    }
}

void InputAction::ReadBindings(const InputState& st, Reading& best, std::vector<Change>& changes) {
    Filter f = FilterFor(map_ ? map_->asset() : nullptr);
    for (auto& b : compiled_) {
        Reading r = ReadBinding(*b, st, f);
        // The comparison is strict, so on a tie the binding added first wins. Readings without a
        // path are passed over.
        if (r.path && (!best.path || r.mag > best.mag)) best = r;
        if (type_ == InputActionType::PassThrough && !(r.value == b->last)) {
            b->last = r.value;
            // One event moves one control; two bindings changing alike are one control seen twice
            // (the mouse and the first touch are one pointer).
            bool seen = std::any_of(changes.begin(), changes.end(),
                                    [&](const Change& c) { return c.value == r.value; });
            if (!seen) changes.push_back({r.value, r.path});
        }
    }
}

// Press and release tracking, shared by every type.
void InputAction::TrackPress(float a, int64_t frame) {
    float press = InputActionSettings::defaultButtonPressPoint;
    // The gap between the two thresholds stops flicker near the press point. With the defaults,
    // 0.5 * 0.75 = 0.375: a trigger pressed at 0.5 stays pressed at 0.4 and is released at 0.37.
    float release = press * InputActionSettings::buttonReleaseThreshold;
    if (!pressed_ && a >= press) {
        pressed_ = true;
        pressedFrame_ = frame;
    } else if (pressed_ && a < release) {
        pressed_ = false;
        releasedFrame_ = frame;
    }
}

// Phase and frame stamp are set before raising, so callbacks that query the action see the new
// state. enabled_ is read only if Raise reports the action alive.
bool InputAction::Enter(Callbacks& list, InputActionPhase p, int64_t frame) {
    phase_ = p;
    if (p == InputActionPhase::Performed) performedFrame_ = frame;
    return Raise(list, p) && enabled_;
}

namespace {
const std::string kNoControl;
}  // namespace

// With the defaults, a trigger at 0.3 starts, at 0.6 performs, at 0.45 stays performed, and back
// at 0.3 cancels and waits for 0. A key going straight to 1 starts and performs in one call,
// because the phase is tested again after started.
void InputAction::EvaluateButton(const Reading& best, int64_t frame) {
    float a = best.mag;
    if (waitForRelease_) {
        if (a > 0) return;
        waitForRelease_ = false;
    }
    value_ = best.value;
    control_ = a > 0 ? (best.path ? *best.path : kNoControl) : std::string();
    TrackPress(a, frame);
    if (phase_ == InputActionPhase::Waiting && a > 0) {
        if (!Enter(started, InputActionPhase::Started, frame)) return;
    }
    if (phase_ == InputActionPhase::Started) {
        if (pressed_) {
            if (!Enter(performed, InputActionPhase::Performed, frame)) return;
        } else if (a == 0) {
            if (!Enter(canceled, InputActionPhase::Canceled, frame)) return;
            // Waiting is set only after the callbacks, which therefore see Canceled. If Enter
            // returned false, the phase is left as Disable set it.
            phase_ = InputActionPhase::Waiting;
        }
    } else if (phase_ == InputActionPhase::Performed && !pressed_) {
        if (!Enter(canceled, InputActionPhase::Canceled, frame)) return;
        phase_ = InputActionPhase::Waiting;
        // Still partly held (an analog trigger): wait for rest before starting again.
        if (a > 0) waitForRelease_ = true;
    }
}

void InputAction::EvaluateValue(const Reading& best, int64_t frame) {
    float a = best.mag;
    // Two resting values can differ in their vector flag alone; the second test keeps that from
    // counting as a change.
    bool changed = !(best.value == value_) && !(a == 0 && value_.Magnitude() == 0);
    value_ = a > 0 ? best.value : InputValue{{}, best.value.vector};
    control_ = a > 0 ? (best.path ? *best.path : kNoControl) : std::string();
    TrackPress(a, frame);
    if (!changed) return;
    if (a > 0) {
        if (phase_ == InputActionPhase::Waiting && !Enter(started, InputActionPhase::Started, frame)) return;
        // Performed is raised again on every change away from rest, so a stick moving from (0.5,
        // 0) to (0.6, 0) performs twice but starts once.
        if (!Enter(performed, InputActionPhase::Performed, frame)) return;
    } else if (inProgress()) {
        if (!Enter(canceled, InputActionPhase::Canceled, frame)) return;
        phase_ = InputActionPhase::Waiting;
    }
}

// There is no started or canceled here: each change performs, a return to rest included. The phase
// stays Performed afterwards, so a later Disable raises canceled.
void InputAction::EvaluatePassThrough(float a, const std::vector<Change>& changes, int64_t frame) {
    TrackPress(a, frame);
    for (const Change& c : changes) {
        value_ = c.value;
        control_ = c.path ? *c.path : std::string();
        if (!Enter(performed, InputActionPhase::Performed, frame)) return;
    }
}

}  // namespace engine
