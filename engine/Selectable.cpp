/*
 * Tracks pointer, selection and submit-flash state for a widget and shows it as a tint, a sprite
 * or a shifted label. Event handlers only change flags and call Refresh, which derives one state
 * through currentState and applies it; Update repeats this each frame and advances the fade.
 * Enabled widgets share a global list that FindSelectable searches for directional moves. Derived
 * widgets can pass a press to a parent scroll view with ForwardDown, ForwardDrag and ForwardUp,
 * called in that order.
 */
#include "Selectable.h"

#include <algorithm>

#include "EventSystem.h"
#include "Registry.h"
#include "ScrollRect.h"
#include "Sprite.h"
#include "Time.h"
#include "internal/UIFocus.h"

namespace engine {

CLAIMDESK_COMPONENT(Selectable);

using ui_detail::g_modal;
using ui_detail::g_selected;

namespace {
// Runs during static initialisation. The names must stay in the order of the enumerators in the
// header.
const bool kEnumNames = [] {
    EnumNames::Register<Transition>({"None", "ColorTint", "SpriteSwap", "TintAndSprite"});
    EnumNames::Register<NavigationMode>({"None", "Horizontal", "Vertical", "Automatic", "Explicit"});
    return true;
}();

// Raw pointers, valid because OnEnable adds a widget and OnDisable removes it. Enabling or
// disabling a widget while looping over this list invalidates the loop's iterators.
std::vector<Selectable*> g_selectables;
constexpr float kDragCancelPixels = 12;

// The factor k scales alpha too, and each channel is clamped afterwards: 0.78 with a multiplier of
// 2 gives 1, not 1.56.
Color Mul(Color a, Color b, float k = 1) {
    return {std::clamp(a.r * b.r * k, 0.0f, 1.0f), std::clamp(a.g * b.g * k, 0.0f, 1.0f),
            std::clamp(a.b * b.b * k, 0.0f, 1.0f), std::clamp(a.a * b.a * k, 0.0f, 1.0f)};
}
}  // namespace

void ColorBlock::Describe(Fields<ColorBlock>& f) {
    f.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);
}

void SpriteState::Describe(Fields<SpriteState>& f) {
    f.Field("highlightedSprite", &SpriteState::highlightedSprite)
        .Field("pressedSprite", &SpriteState::pressedSprite)
        .Field("selectedSprite", &SpriteState::selectedSprite)
        .Field("disabledSprite", &SpriteState::disabledSprite);
}

void Navigation::Describe(Fields<Navigation>& f) {
    f.Field("mode", &Navigation::mode)
        .Field("selectOnUp", &Navigation::selectOnUp)
        .Field("selectOnDown", &Navigation::selectOnDown)
        .Field("selectOnLeft", &Navigation::selectOnLeft)
        .Field("selectOnRight", &Navigation::selectOnRight);
}

void Selectable::Describe(Fields<Selectable>& f) {
    f.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colors", &Selectable::colors)
        .Field("spriteState", &Selectable::spriteState)
        .Field("navigation", &Selectable::navigation)
        .Field("shiftOnPress", &Selectable::shiftOnPress)
        .Field("pressShift", &Selectable::pressShift)
        .Method("Select", &Selectable::Select)
        .Method("SetInteractable", &Selectable::SetInteractable);
}

const std::vector<Selectable*>& Selectable::All() {
    return g_selectables;
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

bool Selectable::isSelected() const {
    return g_selected.get() == &gameObject();
}

// The order of the tests is the priority. Disabled hides everything else, and a selected widget
// under the pointer shows Selected, not Highlighted. Sliding off during a press drops the pressed
// look, and sliding back on restores it unless the click was cancelled.
SelectionState Selectable::currentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if ((pointerDown_ && pointerInside_ && !clickCancelled_) || flash_ > 0) return SelectionState::Pressed;
    if (isSelected()) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (IsInteractable()) EventSystem::SetSelected(&gameObject());
}

void Selectable::SetInteractable(bool on) {
    interactable = on;
    // The flag is already off here, so the Refresh below shows the disabled look whichever way the
    // selection changes.
    if (!on && isSelected()) EventSystem::SetSelected(nullptr);
    Refresh(false);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    g_selectables.push_back(this);
    Refresh(true);
}

void Selectable::OnDisable() {
    std::erase(g_selectables, this);
    // Cleared before Refresh, so the state cannot be Pressed and a shifted label returns to its
    // base position. It also keeps a stale hover or press from showing when the widget is enabled
    // again.
    pointerInside_ = pointerDown_ = false;
    flash_ = 0;
    Refresh(true);
}

// Safe to call repeatedly with an unchanged state, which Update relies on. An inactive widget is
// drawn as Normal rather than Disabled.
void Selectable::Refresh(bool instant) {
    SelectionState s = isActiveAndEnabled() ? currentState() : SelectionState::Normal;
    if (RectTransform* r = shiftOnPress.get()) {
        bool down = s == SelectionState::Pressed;
        // The shifted_ flag lets the offset be applied once per press; without it the label would
        // move further on each frame. Release restores the position saved here, discarding other
        // moves made meanwhile.
        if (down && !shifted_)
            shiftBase_ = r->anchoredPosition, r->anchoredPosition = shiftBase_ + pressShift, shifted_ = true;
        else if (!down && shifted_)
            r->anchoredPosition = shiftBase_, shifted_ = false;
    }
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (transition == Transition::ColorTint || transition == Transition::TintAndSprite) {
        // With sprites for pressed and disabled, the tint only marks hover and focus.
        SelectionState ts = s;
        if (transition == Transition::TintAndSprite) {
            // The tint is dropped only when a sprite exists to show the state, so a button without
            // a pressed sprite still darkens.
            if (s == SelectionState::Pressed && spriteState.pressedSprite) ts = SelectionState::Normal;
            if (s == SelectionState::Disabled && spriteState.disabledSprite) ts = SelectionState::Normal;
        }
        // Indexed by SelectionState, so the order must match that enum; the sprite table below
        // follows the same rule.
        const Color* pick[] = {&colors.normalColor, &colors.highlightedColor, &colors.pressedColor,
                               &colors.selectedColor, &colors.disabledColor};
        Color target = Mul(*pick[static_cast<int>(ts)], Color::White(), colors.colorMultiplier);
        if (instant || colors.fadeDuration <= 0) {
            g->tint = tintFrom_ = tintTo_ = target;
            // A finished fade, so Update leaves the tint alone.
            fadeT_ = 1;
        } else if (!(target == tintTo_)) {
            // Starts from the tint now on screen, so interrupting a fade causes no jump. Comparing
            // with the target rather than the current tint keeps the per-frame calls from
            // restarting a running fade.
            tintFrom_ = g->tint;
            tintTo_ = target;
            fadeT_ = 0;
            fadeDur_ = colors.fadeDuration;
        }
    }
    if (transition == Transition::SpriteSwap || transition == Transition::TintAndSprite) {
        if (auto* img = dynamic_cast<Image*>(g)) {
            // Captured once, before the first swap, or a state sprite could be mistaken for the
            // image's own. A sprite given to the image later is therefore replaced at the next
            // refresh.
            if (!baseSpriteKnown_) baseSprite_ = img->sprite, baseSpriteKnown_ = true;
            Sprite* pick[] = {nullptr, spriteState.highlightedSprite, spriteState.pressedSprite,
                              spriteState.selectedSprite, spriteState.disabledSprite};
            Sprite* sp = pick[static_cast<int>(s)];
            img->sprite = sp ? sp : baseSprite_;
        }
    }
}

void Selectable::Update() {
    float dt = Time::unscaledDeltaTime;
    if (flash_ > 0 && (flash_ -= dt) <= 0) flash_ = 0;
    // Polled because the state can change without an event, for instance when the interactable
    // field is written directly, a canvas group changes or the flash runs out.
    Refresh(false);
    if (fadeT_ < 1) {
        // With a duration of 0.1 s and 0.02 s frames, each frame adds 0.2, so the fade takes about
        // five frames.
        fadeT_ = fadeDur_ > 0 ? std::min(1.0f, fadeT_ + dt / fadeDur_) : 1;
        if (Graphic* g = targetGraphic.get()) g->tint = Color::Lerp(tintFrom_, tintTo_, fadeT_);
    }
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    Refresh(false);
}

void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    Refresh(false);
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    pointerDown_ = true;
    // A press counts as being over the widget even when no enter came first (touch screens).
    pointerInside_ = true;
    clickCancelled_ = false;
    Select();
    Refresh(false);
}

// Interactability is not checked, so a widget disabled during a press still releases it.
void Selectable::OnPointerUp(const PointerEventData& e) {
    if (e.button != 0) return;
    pointerDown_ = false;
    Refresh(false);
}

// The search starts at the parent, so a scroll view on the widget's own object is not used. The
// one found is remembered, and the rest of the gesture goes to it.
void Selectable::ForwardDown(const PointerEventData& e) {
    dragDistance_ = 0;
    dragScroll_ = nullptr;
    if (Transform* p = transform().parent())
        if (auto* sr = p->gameObject().GetComponentInParent<ScrollRect>(); sr && sr->isActiveAndEnabled()) {
            dragScroll_ = sr;
            sr->OnPointerDown(e);
        }
}

void Selectable::ForwardDrag(const PointerEventData& e) {
    // Adds up the path travelled, not the distance from the press: 7 pixels out and 7 back make
    // 14, enough to cancel the click.
    dragDistance_ += e.delta.Length();
    if (ScrollRect* sr = dragScroll_.get()) {
        sr->OnDrag(e);
        // Once the finger clearly scrolls, letting go must not also press the button.
        if (dragDistance_ > kDragCancelPixels && !clickCancelled_) {
            clickCancelled_ = true;
            Refresh(false);
        }
    }
}

void Selectable::ForwardUp(const PointerEventData& e) {
    if (ScrollRect* sr = dragScroll_.get()) sr->OnPointerUp(e);
    dragScroll_ = nullptr;
}

void Selectable::OnMove(MoveDirection dir) {
    if (Selectable* next = FindSelectable(dir)) next->Select();
}

// Explicit mode returns its configured neighbour or nothing, with no fallback to the search. The
// other modes score the enabled widgets by position on screen.
Selectable* Selectable::FindSelectable(MoveDirection dir) const {
    NavigationMode m = navigation.mode;
    if (m == NavigationMode::None) return nullptr;
    bool horizontalMove = dir == MoveDirection::Left || dir == MoveDirection::Right;
    if (m == NavigationMode::Explicit) {
        // Indexed by MoveDirection: Left, Up, Right, Down.
        const Ref<Selectable>* pick[] = {&navigation.selectOnLeft, &navigation.selectOnUp,
                                         &navigation.selectOnRight, &navigation.selectOnDown};
        Selectable* s = pick[static_cast<int>(dir)]->get();
        return s && s->isActiveAndEnabled() && s->IsInteractable() ? s : nullptr;
    }
    if ((m == NavigationMode::Horizontal && !horizontalMove) ||
        (m == NavigationMode::Vertical && horizontalMove))
        return nullptr;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return nullptr;
    Rect r = rt->ScreenRect();
    Vec2 from{r.x + r.w / 2, r.y + r.h / 2};
    // Screen y grows downwards.
    Vec2 d = dir == MoveDirection::Left    ? Vec2{-1, 0}
             : dir == MoveDirection::Right ? Vec2{1, 0}
             : dir == MoveDirection::Up    ? Vec2{0, -1}
                                           : Vec2{0, 1};
    // Start from the edge facing the move, so a wide neighbour beside a narrow one is not skipped.
    from = from + Vec2{d.x * r.w / 2, d.y * r.h / 2};
    GameObject* modal = g_modal.get();
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : g_selectables) {
        if (s == this || !s->gameObject().activeInHierarchy() || !s->IsInteractable()) continue;
        if (s->navigation.mode == NavigationMode::None) continue;
        // While a modal object is set, navigation cannot leave its hierarchy.
        if (modal && !s->transform().IsChildOf(&modal->transform())) continue;
        auto* srt = s->GetComponent<RectTransform>();
        if (!srt) continue;
        Rect sr = srt->ScreenRect();
        Vec2 v = Vec2{sr.x + sr.w / 2, sr.y + sr.h / 2} - from;
        // Zero or negative means the candidate's centre is level with the facing edge or behind
        // it.
        float dot = Vec2::Dot(d, v);
        if (dot <= 0) continue;
        // Favour what lies straight ahead and near: cos(angle) / distance.
        float score = dot / std::max(1e-3f, Vec2::Dot(v, v));
        // A centre 100 pixels straight ahead scores 100 / 10000 = 0.01 and beats one at 60 ahead
        // and 60 aside, 60 / 7200 = 0.0083, though that one is nearer. On a tie the widget enabled
        // earlier wins.
        if (score > bestScore) bestScore = score, best = s;
    }
    return best;
}

}  // namespace engine
