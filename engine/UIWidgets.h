#pragma once
// Interactive UI widgets, built on the pointer hooks of Behaviour (the pointer dispatcher calls them
// on the topmost UI object under the pointer) and on keyboard / pad focus (EventSystem).
// Events are authored in scene data as lists of calls by name:
//   "onClick": [{"target": "Canvas/Panel", "method": "OpenPanel", "arg": "2"}]
// which calls GameObject::SendMessage(method, arg) on the target (methods described with
// Fields::Method). A call without "arg" passes the event's own value ("true", "3", "0.5").
// Code adds listeners with AddListener.
#include <functional>
#include <string>
#include <vector>

#include "UI.h"

namespace engine {

class Sprite;
class ScrollRect;

// One authored call of an event.
struct PersistentCall {
    Ref<GameObject> target;
    std::string method;
    std::string arg;              // passed as is; empty passes the event's value
    bool hasArg = false;          // "arg" was written (even as "")
    mutable bool warned = false;  // a missing method is reported once per binding
};

template <>
struct FieldCodec<PersistentCall> {
    // {"target": path, "method": name, "arg": string | number | bool}
    static bool Read(const Json& j, PersistentCall& v, BindContext& ctx, std::string& err);
    static Json Write(const PersistentCall& v);
    static void Copy(const PersistentCall& s, PersistentCall& d, const CloneMap& m);
};

namespace ui_detail {
std::string ToArg();
std::string ToArg(bool v);
std::string ToArg(int v);
std::string ToArg(float v);
std::string ToArg(Vec2 v);
inline std::string ToArg(const std::string& v) {
    return v;
}
// Sends one authored call; a target without the method logs one warning naming both.
void Send(const PersistentCall& c, const std::string& value);
}  // namespace ui_detail

// An event with authored calls (scene data) and code listeners.
template <class... A>
class UIEvent {
  public:
    using Listener = std::function<void(A...)>;
    std::vector<PersistentCall> calls;

    int AddListener(Listener fn) {
        listeners_.push_back({next_, std::move(fn)});
        return next_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    // Authored calls first, then listeners in the order added; a listener may add or remove listeners.
    void Invoke(A... a) {
        if (!calls.empty()) {
            std::string value = ui_detail::ToArg(a...);
            // By index: a handler may add or remove calls.
            for (size_t i = 0; i < calls.size(); ++i) ui_detail::Send(calls[i], value);
        }
        auto copy = listeners_;
        for (auto& l : copy) l.second(a...);
    }

  private:
    std::vector<std::pair<int, Listener>> listeners_;
    int next_ = 1;
};

template <class... A>
struct FieldCodec<UIEvent<A...>> {
    static bool Read(const Json& j, UIEvent<A...>& v, BindContext& ctx, std::string& err) {
        return FieldCodec<std::vector<PersistentCall>>::Read(j, v.calls, ctx, err);
    }
    static Json Write(const UIEvent<A...>& v) {
        return FieldCodec<std::vector<PersistentCall>>::Write(v.calls);
    }
    // Code listeners belong to the original object; a copy keeps the authored calls only.
    static void Copy(const UIEvent<A...>& s, UIEvent<A...>& d, const CloneMap& m) {
        FieldCodec<std::vector<PersistentCall>>::Copy(s.calls, d.calls, m);
    }
};

// ---- selectables ----

// TintAndSprite: hover and focus tint, pressed and disabled sprites (buttons with a lip).
enum class Transition { None, ColorTint, SpriteSwap, TintAndSprite };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class MoveDirection { Left, Up, Right, Down };
enum class NavigationMode { None, Horizontal, Vertical, Automatic, Explicit };

// Tints multiplied into the target graphic's colour per state.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // real seconds (menus work while the game is paused)
    static void Describe(Fields<ColorBlock>& f);
};

// Sprites swapped into the target image per state; null keeps the image's own sprite.
struct SpriteState {
    Sprite* highlightedSprite = nullptr;
    Sprite* pressedSprite = nullptr;
    Sprite* selectedSprite = nullptr;
    Sprite* disabledSprite = nullptr;
    static void Describe(Fields<SpriteState>& f);
};

class Selectable;
struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;  // Explicit
    static void Describe(Fields<Navigation>& f);
};

// Base of every widget the pointer and the keyboard can operate.
class Selectable : public Behaviour {
  public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;  // defaults to a graphic on the same object
    ColorBlock colors;
    SpriteState spriteState;
    Navigation navigation;
    // Moved by pressShift (canvas units) while pressed: a label riding the button's face down onto its lip.
    Ref<RectTransform> shiftOnPress;
    Vec2 pressShift{0, -6};
    static void Describe(Fields<Selectable>& f);

    // Enabled, active, interactable, and every canvas group above allows interaction.
    bool IsInteractable() const;
    SelectionState currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool isSelected() const;
    void Select();
    void SetInteractable(bool on);
    // The widget keyboard navigation goes to in a direction, or nullptr.
    Selectable* FindSelectable(MoveDirection dir) const;
    static const std::vector<Selectable*>& All();

    // Keyboard / pad: a move navigates (sliders use the move along their axis); submit acts.
    virtual void OnMove(MoveDirection dir);
    virtual void OnSubmit() {}
    // True while the widget takes the keys itself (a text field being typed in): no navigation then.
    virtual bool capturesKeyboard() const { return false; }
    virtual void OnSelect() { Refresh(false); }
    virtual void OnDeselect() { Refresh(false); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

  protected:
    // Re-applies the state's tint or sprite; instant skips the fade.
    void Refresh(bool instant);
    // Button-like widgets hand drags to a scroll view above them; a drag past a few pixels cancels the click.
    void ForwardDown(const PointerEventData& e);
    void ForwardDrag(const PointerEventData& e);
    void ForwardUp(const PointerEventData& e);
    bool clickCancelled_ = false;
    float flash_ = 0;  // seconds left of the pressed look after a keyboard submit

  private:
    bool pointerInside_ = false, pointerDown_ = false;
    Color tintFrom_{1, 1, 1, 1}, tintTo_{1, 1, 1, 1};
    float fadeT_ = 1, fadeDur_ = 0;
    Sprite* baseSprite_ = nullptr;
    bool baseSpriteKnown_ = false;
    Ref<ScrollRect> dragScroll_;
    Vec2 shiftBase_;
    bool shifted_ = false;
    float dragDistance_ = 0;
};

// A push button: onPress when the pointer goes down on it, onRelease when it comes up, onClick
// when it comes up over the button (or Press / keyboard submit).
class Button : public Selectable {
  public:
    UIEvent<> onClick, onPress, onRelease;
    static void Describe(Fields<Button>& f);
    void Press();  // the click's effect, if interactable
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
};

class ToggleGroup;

// An on/off switch; in a group, turning one on turns the others off (tabs, radio choices).
class Toggle : public Selectable {
  public:
    bool isOn = false;
    Ref<Graphic> graphic;  // shown while on (the check mark)
    Ref<ToggleGroup> group;
    UIEvent<bool> onValueChanged;
    static void Describe(Fields<Toggle>& f);
    void SetIsOn(bool on);  // notifies when it changes
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* g);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();
    ToggleGroup* registeredIn_ = nullptr;
};

class ToggleGroup : public Behaviour {
  public:
    bool allowSwitchOff = false;  // false: clicking the one that is on keeps it on
    static void Describe(Fields<ToggleGroup>& f);
    Toggle* ActiveToggle() const;  // the first one that is on, or nullptr
    bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    void Start() override;  // more than one on at start: the first wins

  private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyOn(Toggle* t, bool notify);
    std::vector<Toggle*> toggles_;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue set by dragging; fillRect and handleRect show it.
class Slider : public Selectable {
  public:
    float minValue = 0, maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;    // stretched from the start to the value (a Filled image gets fillAmount)
    Ref<RectTransform> handleRect;  // placed at the value
    SliderDirection direction = SliderDirection::LeftToRight;
    UIEvent<float> onValueChanged;
    static void Describe(Fields<Slider>& f);
    void SetValue(float v);  // clamped (and rounded for whole numbers); notifies on change
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    void Start() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnMove(MoveDirection dir) override;
    void UpdateVisuals();

  private:
    void Set(float v, bool notify);
    void DragTo(Vec2 screen);
    bool vertical() const {
        return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    }
    bool reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }
    float grabOffset_ = 0;  // normalized distance from the handle's centre where it was grabbed
};

// A bar whose handle shows a position and the visible share (size); scroll views drive it.
class Scrollbar : public Selectable {
  public:
    float value = 0;        // 0..1
    float size = 0.2f;      // 0..1, the handle's share of the bar
    int numberOfSteps = 0;  // 0: continuous
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::BottomToTop;
    UIEvent<float> onValueChanged;
    static void Describe(Fields<Scrollbar>& f);
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetSize(float s);
    void Start() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnMove(MoveDirection dir) override;
    void UpdateVisuals();

  private:
    void Set(float v, bool notify);
    float PointerToValue(Vec2 screen) const;
    bool vertical() const {
        return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    }
    bool reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }
    float grabOffset_ = 0;
};

enum class MovementType { Unrestricted, Elastic, Clamped };

// A content rectangle moved inside a viewport by dragging and the scroll wheel, clipped to the
// viewport (a RectMask2D is added to it when missing).
class ScrollRect : public Behaviour {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // defaults to this object's rectangle
    bool horizontal = false, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back after an over-drag
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 60;     // canvas units per wheel step
    Ref<Scrollbar> horizontalScrollbar, verticalScrollbar;
    UIEvent<Vec2> onValueChanged;
    static void Describe(Fields<ScrollRect>& f);

    // 0..1 per axis; (0, 0) shows the bottom-left end of the content, y 1 the top.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    // Moves the content by wheel steps (positive shows what is above), clamped to the ends.
    void Scroll(float steps);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

  private:
    RectTransform* View() const;
    Vec2 OutOfBounds(Vec2 extraShift = {}) const;  // shift that brings the content back inside
    void MoveContentTo(Vec2 anchored);
    void AfterMove();
    void UpdateBars();
    bool dragging_ = false;
    Vec2 dragStartPointer_, dragStartContent_;
    Vec2 velocity_, prevContent_;
    Vec2 lastNormalized_{-1, -1};
    bool syncingBars_ = false;
};

// A caption that opens a list of options over everything; choosing one sets value.
class Dropdown : public Selectable {
  public:
    std::vector<std::string> options;
    int value = 0;
    Ref<Text> captionText;
    Sprite* listSprite = nullptr;  // sliced list panel
    Border listBorder{24, 24, 24, 24};
    Sprite* itemSprite = nullptr;  // highlight behind the hovered or selected option (plain colour when null)
    Color itemColor{0.25f, 0.65f, 0.63f, 0.35f};
    Sprite* checkSprite = nullptr;  // marks the current option
    Color itemTextColor{0.18f, 0.14f, 0.2f, 1};
    float itemHeight = 56;
    float itemFontSize = 26;
    float maxListHeight = 420;
    UIEvent<int> onValueChanged;
    static void Describe(Fields<Dropdown>& f);

    void SetValue(int v);  // clamped to the options; notifies on change
    void SetValueWithoutNotify(int v);
    void SetOptions(std::vector<std::string> opts);
    void RefreshShownValue();
    void Show();
    void Hide();
    bool IsExpanded() const { return list_.get() != nullptr; }
    GameObject* listObject() const { return list_.get(); }
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
    void Choose(int index);  // an option of the open list was picked

  private:
    void Set(int v, bool notify);
    Ref<GameObject> list_;
    int openedFrame_ = -1;
};

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

// A one-line text entry: a click or submit starts typing, Enter or a click elsewhere ends it,
// Escape ends it and restores the text it had. The caret stays at the end.
class InputField : public Selectable {
  public:
    std::string text;
    Ref<Text> textComponent;   // shows the text (and the caret while typing)
    Ref<Graphic> placeholder;  // shown while the text is empty and nobody types
    int characterLimit = 0;    // characters (not bytes); 0 = no limit
    ContentType contentType = ContentType::Standard;
    UIEvent<std::string> onValueChanged, onEndEdit;
    static void Describe(Fields<InputField>& f);

    void SetText(const std::string& t);  // filtered and limited; notifies on change
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // True while any text field takes the keyboard (game shortcuts should wait).
    static bool AnyFocused();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
    bool capturesKeyboard() const override { return focused_; }

  private:
    std::string Filter(const std::string& typed) const;
    void Set(const std::string& t, bool notify);
    void UpdateLabel();
    bool focused_ = false;
    std::string before_;
    float blink_ = 0;
    int64_t focusFrame_ = -1;
};

// Keyboard and pad focus: one selected widget, moved with the arrow keys and acted on with Enter
// (read each frame when keyboardNavigation is on), or through Navigate/Submit from input actions.
class EventSystem : public Behaviour {
  public:
    Ref<GameObject> firstSelected;  // selected when this starts, if nothing is
    static void Describe(Fields<EventSystem>& f);
    void Start() override;

    static void SetSelected(GameObject* obj);
    static GameObject* currentSelected();
    static Selectable* currentSelectable();
    static void Navigate(MoveDirection dir);
    static void Submit();
    // While set, navigation stays inside this subtree (an open list).
    static void SetModalRoot(GameObject* root);
    static GameObject* modalRoot();
    static inline bool keyboardNavigation = true;
    static void ReadKeyboard();  // the engine calls this once a frame
};

}  // namespace engine
