#pragma once
// The base of every widget the pointer and the keyboard can operate: state tints and sprites,
// keyboard / pad navigation between widgets, and the drag hand-off to scroll views.
#include <vector>

#include "UI.h"

namespace engine {

class Sprite;
class ScrollRect;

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

}  // namespace engine
