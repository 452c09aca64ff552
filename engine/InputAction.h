#pragma once
// An input action: a named action bound to controls by path, raising started / performed / canceled.
// Every enabled action is evaluated once a frame after input is applied: the frame's events are replayed
// in order, so a press and release inside one frame still start, perform and cancel.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "InputBinding.h"
#include "Math.h"

namespace engine {

class InputActionMap;
class InputActionAsset;
class InputState;
struct InputEvent;
struct CompiledBinding;
namespace input_detail {
struct Reading;
}

// Bad action descriptions: the message names the file, the map, the action and the binding.
class InputActionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// A control's reading: a number (buttons, axes, triggers) or a 2D vector (sticks, pointer, composites).
struct InputValue {
    Vec2 v{};
    bool vector = false;
    float Magnitude() const;  // |x| for numbers, length for vectors
    bool operator==(const InputValue&) const = default;
};

// Global tuning of button actions.
struct InputActionSettings {
    static inline float defaultButtonPressPoint = 0.5f;  // actuation at which a button counts as pressed
    static inline float buttonReleaseThreshold = 0.75f;  // release below this fraction of the press point
    static inline float stickDeadzoneMin = 0.125f;       // stick and trigger readings below this are rest
    static inline float stickDeadzoneMax = 0.925f;       // and above this are full
};

class InputAction {
  public:
    struct CallbackContext {
        InputAction* action = nullptr;
        InputActionPhase phase = InputActionPhase::Waiting;
        InputValue value;     // the action's value when the callback was raised
        std::string control;  // path of the control that drove it ("<Keyboard>/0"); "" on disable
        bool started() const { return phase == InputActionPhase::Started; }
        bool performed() const { return phase == InputActionPhase::Performed; }
        bool canceled() const { return phase == InputActionPhase::Canceled; }
        template <class T>
        T ReadValue() const;  // float, Vec2 or bool (pressed)
        bool ReadValueAsButton() const;
    };

    // Subscribers of one kind of callback; safe to change from inside a callback.
    class Callbacks {
      public:
        using Fn = std::function<void(const CallbackContext&)>;
        int Add(Fn fn, const void* owner = nullptr);  // returns an id for Remove
        int operator+=(Fn fn) { return Add(std::move(fn)); }
        void Remove(int id);
        void RemoveOwner(const void* owner);  // every subscription made with this owner
        void Clear();
        size_t size() const { return entries_.size(); }

      private:
        friend class InputAction;
        struct Entry {
            int id;
            const void* owner;
            std::shared_ptr<Fn> fn;
        };
        std::vector<Entry> entries_;
        int nextId_ = 1;
    };

    // A standalone action (not in a map); an optional first binding. Throws InputActionError on a bad path.
    explicit InputAction(std::string name = "", InputActionType type = InputActionType::Value,
                         const std::string& binding = "", std::string expectedControlType = "");
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    // Adds a binding (groups separated by ';'). Throws InputActionError on an unknown path.
    InputAction& AddBinding(const std::string& path, const std::string& groups = "");
    // Adds a composite: parts as (part name, path) pairs; a part name may repeat. Throws on bad input.
    InputAction& AddCompositeBinding(const std::string& composite,
                                     const std::vector<std::pair<std::string, std::string>>& parts,
                                     const std::string& groups = "", const std::string& mode = "");

    const std::string& name() const { return name_; }
    InputActionType type() const { return type_; }
    const std::string& expectedControlType() const {
        return expectedControlType_;
    }  // "Button", "Axis", "Vector2", or ""
    bool initialStateCheck() const { return initialStateCheck_; }
    void SetInitialStateCheck(bool on) { initialStateCheck_ = on; }  // Value actions always check
    InputActionMap* actionMap() const { return map_; }
    const std::vector<InputBinding>& bindings() const { return bindings_; }

    void Enable();
    void Disable();  // an action in progress is canceled first
    bool enabled() const { return enabled_; }
    InputActionPhase phase() const { return phase_; }
    bool inProgress() const {
        return phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    }

    template <class T>
    T ReadValue() const;  // float (a vector reads as its length), Vec2 (a number reads as (x, 0)), bool
    InputValue value() const { return value_; }
    const std::string& activeControl() const { return control_; }  // the control driving it now, or ""
    bool IsPressed() const { return pressed_; }                    // actuated at or past the press point
    bool WasPressedThisFrame() const;                              // crossed the press point this frame
    bool WasReleasedThisFrame() const;                             // fell below the release point this frame
    bool WasPerformedThisFrame() const;
    bool triggered() const { return WasPerformedThisFrame(); }

    Callbacks started, performed, canceled;

  private:
    friend class InputActionMap;
    friend class InputActionAsset;
    friend struct ActionSystem;
    friend struct InputActionLoader;
    // One evaluation: read every binding, then step the phase by the action's type.
    void Evaluate(const InputState& state, int64_t frame);
    // A binding's reading that changed since the last evaluation (pass-through actions).
    struct Change {
        InputValue value;
        const std::string* path;
    };
    // The strongest binding into best; pass-through actions also collect the changed readings.
    void ReadBindings(const InputState& state, input_detail::Reading& best, std::vector<Change>& changes);
    void EvaluateButton(const input_detail::Reading& best, int64_t frame);
    void EvaluateValue(const input_detail::Reading& best, int64_t frame);
    void EvaluatePassThrough(float actuation, const std::vector<Change>& changes, int64_t frame);
    void TrackPress(float actuation, int64_t frame);  // pressed_ and its frames, for every type
    // Moves to a phase and raises its callbacks; false once the action is gone or disabled by them.
    bool Enter(Callbacks& list, InputActionPhase phase, int64_t frame);
    bool Raise(Callbacks& list, InputActionPhase phase);  // false once the action is gone
    void Baseline(const InputState& state);
    void AddCompiled(std::unique_ptr<CompiledBinding> b, const std::string& name);

    std::string name_;
    InputActionType type_;
    std::string expectedControlType_;
    bool initialStateCheck_ = false;
    InputActionMap* map_ = nullptr;
    std::vector<InputBinding> bindings_;
    std::vector<std::unique_ptr<CompiledBinding>> compiled_;
    // What its bindings read, to skip events that cannot move it.
    uint32_t sources_ = 0;
    std::vector<int32_t> keys_;
    uint32_t padButtons_ = 0;
    bool Reads(const InputEvent& e, uint32_t sources) const;

    bool enabled_ = false;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    InputValue value_;
    std::string control_;
    bool pressed_ = false;
    bool waitForRelease_ = false;
    bool fresh_ = false;  // enabled since the last evaluation: looked at in full at the next frame  // a
                          // button held when the action was enabled acts only after release
    int64_t pressedFrame_ = -1, releasedFrame_ = -1, performedFrame_ = -1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <>
float InputAction::ReadValue<float>() const;
template <>
Vec2 InputAction::ReadValue<Vec2>() const;
template <>
bool InputAction::ReadValue<bool>() const;
template <>
float InputAction::CallbackContext::ReadValue<float>() const;
template <>
Vec2 InputAction::CallbackContext::ReadValue<Vec2>() const;
template <>
bool InputAction::CallbackContext::ReadValue<bool>() const;

}  // namespace engine
