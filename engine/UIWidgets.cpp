// Section index: authored calls | selectables | button | toggle | slider | scrollbar | scroll view |
// dropdown | focus and navigation | the UI's frame hooks.
#include "UIWidgets.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "Engine.h"
#include "Input.h"
#include "Log.h"
#include "Registry.h"
#include "Sprite.h"
#include "Time.h"
#include "UILayout.h"

namespace engine {

CLAIMDESK_COMPONENT(Selectable);
CLAIMDESK_COMPONENT(Button);
CLAIMDESK_COMPONENT(Toggle);
CLAIMDESK_COMPONENT(ToggleGroup);
CLAIMDESK_COMPONENT(Slider);
CLAIMDESK_COMPONENT(Scrollbar);
CLAIMDESK_COMPONENT(ScrollRect);
CLAIMDESK_COMPONENT(Dropdown);
CLAIMDESK_COMPONENT(EventSystem);
CLAIMDESK_COMPONENT(InputField);

namespace {
// The lambda runs with the static initialisers and returns a value only so that a constant can
// hold the result.
const bool kEnumNames = [] {
    EnumNames::Register<Transition>({"None", "ColorTint", "SpriteSwap", "TintAndSprite"});
    EnumNames::Register<NavigationMode>({"None", "Horizontal", "Vertical", "Automatic", "Explicit"});
    EnumNames::Register<SliderDirection>({"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
    EnumNames::Register<MovementType>({"Unrestricted", "Elastic", "Clamped"});
    EnumNames::Register<ContentType>({"Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric"});
    return true;
}();

// The enabled Selectables, in the order they were enabled. These are raw pointers, so they rely on
// OnDisable taking a widget out before it dies.
std::vector<Selectable*> g_selectables;
// The one focused object, shared by the focus tests of every Selectable and by EventSystem.
Ref<GameObject> g_selected;
// While set, automatic navigation stays among the descendants of this object; an open dropdown
// list uses it.
Ref<GameObject> g_modal;
// Length of the dragged path, not the distance from the press, beyond which a drag in a scroll
// view cancels the click.
constexpr float kDragCancelPixels = 12;

// The caller has to activate the object when it has finished setting it up.
GameObject* NewUIObject(const std::string& name, GameObject& parent) {
    GameObject* o = SceneManager::CreateObject(name, &parent.transform());
    // Inactive while its components are set up, so they wake with their fields in place.
    o->SetActive(false);
    o->AddComponent<RectTransform>();
    return o;
}

// With anchors on opposite corners sizeDelta is relative to the parent, so an inset of 10 gives
// -20 on each axis, which the centred pivot splits into 10 on every side.
void Stretch(RectTransform& rt, float inset = 0) {
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = {-2 * inset, -2 * inset};
}

// k scales alpha as well as the colours. Clamping makes a channel stop at 1: 0.8 times 1 with k
// 1.5 would be 1.2 and becomes 1.
Color Mul(Color a, Color b, float k = 1) {
    return {std::clamp(a.r * b.r * k, 0.0f, 1.0f), std::clamp(a.g * b.g * k, 0.0f, 1.0f),
            std::clamp(a.b * b.b * k, 0.0f, 1.0f), std::clamp(a.a * b.a * k, 0.0f, 1.0f)};
}
}  // namespace

// ---- authored calls ----

bool FieldCodec<PersistentCall>::Read(const Json& j, PersistentCall& v, BindContext& ctx, std::string& err) {
    if (!j.is_object())
        return err = "expected a call {\"target\", \"method\", \"arg\"}, got " + JsonTypeName(j), false;
    // Filled field by field and handed over only when complete, so an error halfway leaves v
    // unchanged.
    PersistentCall c;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& x = it.value();
        if (k == "target") {
            if (!FieldCodec<Ref<GameObject>>::Read(x, c.target, ctx, err))
                return err = "target: " + err, false;
        } else if (k == "method") {
            if (!x.is_string() || x.get<std::string>().empty())
                return err = "method: expected a method name", false;
            c.method = x.get<std::string>();
        } else if (k == "arg") {
            // Recorded apart from the text, because an authored empty argument must still win over
            // the event's value.
            c.hasArg = true;
            if (x.is_string())
                c.arg = x.get<std::string>();
            else if (x.is_boolean())
                c.arg = x.get<bool>() ? "true" : "false";
            else if (x.is_number_integer())
                c.arg = std::to_string(x.get<long long>());
            else if (x.is_number())
                c.arg = ui_detail::ToArg(x.get<float>());
            else
                return err = "arg: expected a string, number or true/false, got " + JsonTypeName(x), false;
        } else {
            return err = "unknown field \"" + k + "\" in a call", false;
        }
    }
    // Tested after the loop, since a missing key can only be known once all keys have been seen.
    if (c.method.empty()) return err = "a call needs a \"method\"", false;
    if (!c.target) return err = "a call needs a \"target\"", false;
    v = std::move(c);
    return true;
}

Json FieldCodec<PersistentCall>::Write(const PersistentCall& v) {
    Json j = {{"target", FieldCodec<Ref<GameObject>>::Write(v.target)}, {"method", v.method}};
    // Left out when it was not authored, so that reading the result back keeps the difference
    // between no argument and an empty one.
    if (v.hasArg) j["arg"] = v.arg;
    return j;
}

void FieldCodec<PersistentCall>::Copy(const PersistentCall& s, PersistentCall& d, const CloneMap& m) {
    d = s;
    // Without this step the clone would go on calling the source's target, even where the clone
    // map has a counterpart for it.
    d.target = Ref<GameObject>(m.Map(s.target.get()));
}

namespace ui_detail {
std::string ToArg() {
    return {};
}
std::string ToArg(bool v) {
    return v ? "true" : "false";
}
std::string ToArg(int v) {
    return std::to_string(v);
}
std::string ToArg(float v) {
    char buf[32];
    // Drops trailing zeros as well, so 3.0f is sent as "3" and 0.5f as "0.5".
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}
std::string ToArg(Vec2 v) {
    // The vector {0.5, 1} becomes "0.5,1", with no space after the comma.
    return ToArg(v.x) + "," + ToArg(v.y);
}

void Send(const PersistentCall& c, const std::string& value) {
    GameObject* t = c.target.get();
    // A target that is gone or going is passed over silently; the warning below is kept for a live
    // target that lacks the method.
    if (!t || t->IsDestroying()) return;
    if (!t->SendMessage(c.method, c.hasArg ? c.arg : value)) {
        // Once per binding, so a broken one does not flood the log on every click.
        if (!c.warned)
            Log::Warning("UI event: no component of '" + t->Path() + "' has a method '" + c.method + "'");
        c.warned = true;
    }
}
}  // namespace ui_detail

// ---- selectables ----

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

// The names given to Field are the keys used in scene data. Those given to Method are the ones an
// authored event call can name, so renaming either breaks existing scenes.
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

// The widget's own flag, its enabled state and the canvas groups around it must all agree. The
// answer is worked out on each call, so a change in a group shows at the next Refresh without a
// notification.
bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

// Focus belongs to the GameObject, so every Selectable on the same object counts as selected.
bool Selectable::isSelected() const {
    return g_selected.get() == &gameObject();
}

// The order of the tests is the priority: disabled beats a press, a press beats focus and focus
// beats hover. A held press stops showing when the pointer leaves or the click is cancelled, and
// flash_ imitates a press for keyboard submits.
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
    // The focus is given up so that Enter and the arrow keys do not stay with a widget that was
    // just switched off.
    if (!on && isSelected()) EventSystem::SetSelected(nullptr);
    Refresh(false);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// The instant refresh puts the right look on at once instead of fading from whatever tint was left
// over.
void Selectable::OnEnable() {
    g_selectables.push_back(this);
    Refresh(true);
}

void Selectable::OnDisable() {
    std::erase(g_selectables, this);
    // A release or exit may not reach a disabled widget, so the pointer state is dropped here;
    // otherwise it could come back looking pressed or hovered.
    pointerInside_ = pointerDown_ = false;
    flash_ = 0;
    Refresh(true);
}

// Applies the current state to the press shift, the tint and the sprite. Update calls it every
// frame on top of the pointer events, so a repeated call must change nothing: shifted_ guards the
// shift, and the comparison with tintTo_ keeps a running fade from starting over.
void Selectable::Refresh(bool instant) {
    SelectionState s = isActiveAndEnabled() ? currentState() : SelectionState::Normal;
    if (RectTransform* r = shiftOnPress.get()) {
        // The rest position is taken at the moment of the press and given back on release, so a
        // widget that layout has moved in the meantime is shifted from its new place. shifted_
        // prevents an already shifted position from being taken as the base.
        bool down = s == SelectionState::Pressed;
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
            if (s == SelectionState::Pressed && spriteState.pressedSprite) ts = SelectionState::Normal;
            if (s == SelectionState::Disabled && spriteState.disabledSprite) ts = SelectionState::Normal;
        }
        // Indexed by the numeric value of SelectionState, as is the sprite array below, so the
        // entries must stay in the enumerators' order.
        const Color* pick[] = {&colors.normalColor, &colors.highlightedColor, &colors.pressedColor,
                               &colors.selectedColor, &colors.disabledColor};
        Color target = Mul(*pick[static_cast<int>(ts)], Color::White(), colors.colorMultiplier);
        if (instant || colors.fadeDuration <= 0) {
            // from and to are set along with the tint, so the next Refresh sees this target as
            // already reached and starts no fade.
            g->tint = tintFrom_ = tintTo_ = target;
            fadeT_ = 1;
        } else if (!(target == tintTo_)) {
            // A new fade starts from the tint now on screen, not from the old target, so
            // interrupting a half-finished fade causes no jump.
            tintFrom_ = g->tint;
            tintTo_ = target;
            fadeT_ = 0;
            fadeDur_ = colors.fadeDuration;
        }
    }
    if (transition == Transition::SpriteSwap || transition == Transition::TintAndSprite) {
        if (auto* img = dynamic_cast<Image*>(g)) {
            // The image's own sprite is remembered once, before the first swap, and is used for
            // each state without a sprite of its own. A sprite assigned to the image later is
            // therefore replaced at the next refresh.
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
    // The flash runs out before Refresh, so the widget leaves the pressed look in this same frame.
    if (flash_ > 0 && (flash_ -= dt) <= 0) flash_ = 0;
    Refresh(false);
    if (fadeT_ < 1) {
        // A fade of 0.1 seconds at 0.02 seconds a frame advances by 0.2 each time. The cap lands
        // exactly on 1, which gives the final colour and ends the fade.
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
    // A press that is turned away here leaves pointerDown_ false, which is how the subclasses
    // later tell that there is nothing to release or drag.
    if (e.button != 0 || !IsInteractable()) return;
    pointerDown_ = true;
    // A press counts as being over the widget even when no enter came first (touch screens).
    pointerInside_ = true;
    clickCancelled_ = false;
    Select();
    Refresh(false);
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    // Interactability is not tested: a widget disabled while held still has to let go of the
    // press.
    if (e.button != 0) return;
    pointerDown_ = false;
    Refresh(false);
}

// Passes the press on to an enclosing scroll view, so a list can be dragged by the buttons in it.
// The search begins at the parent, which leaves out a ScrollRect on the widget's own object. The
// view found is kept until ForwardUp.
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
    // Movement adds up whatever its direction: 7 pixels out and 7 back make 14 and pass the limit
    // of 12.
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
    // Must reach the same view that got the press, or that view would go on believing it is being
    // dragged.
    if (ScrollRect* sr = dragScroll_.get()) sr->OnPointerUp(e);
    dragScroll_ = nullptr;
}

void Selectable::OnMove(MoveDirection dir) {
    // Without a candidate the focus stays where it is.
    if (Selectable* next = FindSelectable(dir)) next->Select();
}

// Explicit mode follows the authored links and nothing else. The other modes compare the screen
// rectangles of the enabled widgets, so the result follows what is on screen and needs no set-up.
Selectable* Selectable::FindSelectable(MoveDirection dir) const {
    NavigationMode m = navigation.mode;
    if (m == NavigationMode::None) return nullptr;
    bool horizontalMove = dir == MoveDirection::Left || dir == MoveDirection::Right;
    if (m == NavigationMode::Explicit) {
        // Indexed by MoveDirection, so the entries must stand in the enumerators' order: left, up,
        // right, down.
        const Ref<Selectable>* pick[] = {&navigation.selectOnLeft, &navigation.selectOnUp,
                                         &navigation.selectOnRight, &navigation.selectOnDown};
        Selectable* s = pick[static_cast<int>(dir)]->get();
        // An unusable authored link ends the move; there is no fallback to the automatic search.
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
        // Keeps the arrow keys from reaching widgets behind an open list.
        if (modal && !s->transform().IsChildOf(&modal->transform())) continue;
        auto* srt = s->GetComponent<RectTransform>();
        if (!srt) continue;
        Rect sr = srt->ScreenRect();
        Vec2 v = Vec2{sr.x + sr.w / 2, sr.y + sr.h / 2} - from;
        float dot = Vec2::Dot(d, v);
        // Drops whatever does not lie ahead of the edge the move starts from.
        if (dot <= 0) continue;
        // Favour what lies straight ahead and near: cos(angle) / distance.
        float score = dot / std::max(1e-3f, Vec2::Dot(v, v));
        // A widget 100 pixels straight ahead scores 100 / 10000 = 0.01; one 100 ahead and 100 to
        // the side scores 100 / 20000 = 0.005. The strict comparison means that on a tie the
        // widget enabled earlier stays chosen.
        if (score > bestScore) bestScore = score, best = s;
    }
    return best;
}

// ---- button ----

void Button::Describe(Fields<Button>& f) {
    f.Base<Selectable>()
        .Field("onClick", &Button::onClick)
        .Field("onPress", &Button::onPress)
        .Field("onRelease", &Button::onRelease)
        .Method("Press", &Button::Press);
}

// Pointer clicks, keyboard submits and authored calls to Press all end here, so this one check
// covers each of them.
void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The base call returns without saying whether it took the press, so the same test is made
    // again. It must come after the base call, which clears clickCancelled_ before the drag
    // tracking begins.
    if (e.button != 0 || !IsInteractable()) return;
    ForwardDown(e);
    onPress.Invoke();
}

void Button::OnDrag(const PointerEventData& e) {
    ForwardDrag(e);
}

void Button::OnPointerUp(const PointerEventData& e) {
    // Read before the base call clears it. A release without a press taken here raises no
    // onRelease and forwards nothing.
    bool wasDown = isPointerDown();
    Selectable::OnPointerUp(e);
    if (e.button != 0 || !wasDown) return;
    ForwardUp(e);
    onRelease.Invoke();
}

void Button::OnPointerClick(const PointerEventData& e) {
    // clickCancelled_ stays set after the release until the next press, so a click that follows a
    // scrolling drag is ignored here.
    if (e.button != 0 || clickCancelled_) return;
    Press();
}

void Button::OnSubmit() {
    if (!IsInteractable()) return;
    // Shows the pressed look for 0.1 seconds, or for the whole fade when that is longer, so a
    // submit from the keyboard can be seen.
    flash_ = std::max(0.1f, colors.fadeDuration);
    Refresh(false);
    Press();
}

// ---- toggle ----

void Toggle::Describe(Fields<Toggle>& f) {
    f.Base<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

void ToggleGroup::Describe(Fields<ToggleGroup>& f) {
    f.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void Toggle::Awake() {
    Selectable::Awake();
    UpdateGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Registers again on every enabling, because OnDisable took the toggle out of its group.
    SetGroup(group.get());
    UpdateGraphic();
}

void Toggle::OnDisable() {
    // A disabled toggle no longer counts as the group's active one. It keeps isOn, and SetGroup
    // settles any clash when it comes back.
    if (registeredIn_) registeredIn_->Unregister(this);
    registeredIn_ = nullptr;
    Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (registeredIn_ && registeredIn_ != g) registeredIn_->Unregister(this);
    group = g;
    // An inactive toggle only remembers its group; the registration follows when OnEnable calls
    // this again.
    registeredIn_ = nullptr;
    if (g && isActiveAndEnabled()) {
        // One already on in the group keeps it: the first one on wins, whatever the order of enabling.
        Toggle* on = g->ActiveToggle();
        g->Register(this);
        registeredIn_ = g;
        // The newcomer is switched off directly, without onValueChanged, as this is set-up and not
        // a user's choice.
        if (isOn && on && on != this) {
            isOn = false;
            UpdateGraphic();
        }
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

// Every change of state by user or code comes through here. This toggle is updated first, then the
// others in the group are switched off, and its own event comes last, so a listener that hears
// true finds the others already off.
void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = registeredIn_;
    // A group that must keep one on refuses to switch off its only active toggle.
    if (!on && isOn && g && !g->allowSwitchOff && g->ActiveToggle() == this) return;
    if (on == isOn) return;
    isOn = on;
    UpdateGraphic();
    if (on && g) g->NotifyOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn);
}

void Toggle::OnPointerDown(const PointerEventData& e) {
    // The base call has to come first: it takes the press and clears clickCancelled_, on which the
    // forwarded drag then builds.
    Selectable::OnPointerDown(e);
    if (e.button == 0 && IsInteractable()) ForwardDown(e);
}
void Toggle::OnDrag(const PointerEventData& e) {
    ForwardDrag(e);
}
void Toggle::OnPointerUp(const PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (e.button == 0) ForwardUp(e);
}

void Toggle::OnPointerClick(const PointerEventData& e) {
    if (e.button != 0 || clickCancelled_ || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::OnSubmit() {
    if (IsInteractable()) SetIsOn(!isOn);
}

// Ignores a toggle that is already in the list, so setting the same group twice leaves one entry.
void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}
void ToggleGroup::Unregister(Toggle* t) {
    std::erase(toggles_, t);
}

void ToggleGroup::NotifyOn(Toggle* on, bool notify) {
    // Walks a copy, because a listener that enables or disables a toggle changes toggles_ in the
    // middle of the loop.
    auto list = toggles_;
    for (Toggle* t : list)
        if (t != on && t->isOn) {
            // Written directly instead of through Set, which would refuse to switch off the active
            // toggle of a group that must keep one on.
            t->isOn = false;
            t->UpdateGraphic();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn) return t;
    return nullptr;
}

// Set refuses to switch off the last active toggle while allowSwitchOff is false, so the flag is
// raised for the loop and put back afterwards.
void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    auto list = toggles_;
    for (Toggle* t : list) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::Start() {
    // When several toggles are on at the start, the one registered first stays on and the others
    // go off without events.
    if (Toggle* first = ActiveToggle()) NotifyOn(first, false);
}

// ---- slider ----

void Slider::Describe(Fields<Slider>& f) {
    f.Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

void Slider::Start() {
    // Brings the authored value into range without raising an event.
    Set(value, false);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    // Swapped limits are accepted here: minValue 10 and maxValue 0 clamp to the range 0 to 10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // Clamping compares, and comparisons with NaN are false, so a NaN would pass straight through
    // and also count as a change every time.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // Compared after clamping and rounding, so dragging about within one whole-number step raises
    // no event. The value and the visuals are updated before the listeners run.
    bool changed = v != value;
    value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below.
    if (maxValue == minValue) return 0;
    // The signed range keeps minValue at 0 even with swapped limits: from 10 to 0, the value 7.5
    // gives -2.5 / -10 = 0.25.
    return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * Clamp01(t));
}

// Writes only the anchors on the slide axis, so whatever was authored on the other axis stays. A
// Filled image shows the value through fillAmount; another fill is stretched between anchors, from
// 0 to t, or from 1 - t to 1 when reversed.
void Slider::UpdateVisuals() {
    float t = normalizedValue();
    int axis = vertical() ? 1 : 0;
    auto setAxis = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.get()) {
        auto* img = fill->GetComponent<Image>();
        if (img && img->type == ImageType::Filled) {
            img->fillAmount = t;
            img->fillMethod = axis == 0 ? FillMethod::Horizontal : FillMethod::Vertical;
            img->fillOrigin = reversed() ? 1 : 0;
        } else if (reversed()) {
            setAxis(fill->anchorMin, 1 - t), setAxis(fill->anchorMax, 1);
        } else {
            setAxis(fill->anchorMin, 0), setAxis(fill->anchorMax, t);
        }
    }
    if (RectTransform* h = handleRect.get()) {
        // Both anchors go to the same point, which moves the handle without stretching it.
        float p = reversed() ? 1 - t : t;
        setAxis(h->anchorMin, p), setAxis(h->anchorMax, p);
    }
}

namespace {
// The rectangle a slider's pointer position is measured in: the handle's or the fill's container.
RectTransform* SlideArea(RectTransform* handle, RectTransform* fill, RectTransform* self) {
    if (handle && handle->ParentRect()) return handle->ParentRect();
    if (fill && fill->ParentRect()) return fill->ParentRect();
    return self;
}
}  // namespace

// Turns a screen point into a value: its fraction along the slide area, flipped for reversed
// directions, less the offset kept from the press. SetNormalizedValue clamps, so dragging beyond
// an end stays at that end.
void Slider::DragTo(Vec2 screen) {
    RectTransform* area = SlideArea(handleRect.get(), fillRect.get(), GetComponent<RectTransform>());
    if (!area) return;
    Vec2 n = area->NormalizedPoint(screen);
    float t = vertical() ? n.y : n.x;
    if (reversed()) t = 1 - t;
    SetNormalizedValue(t - grabOffset_);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != 0 || !IsInteractable()) return;
    grabOffset_ = 0;
    // Grabbing the handle off-centre keeps that offset, so the handle does not jump under the finger.
    RectTransform* h = handleRect.get();
    RectTransform* area = SlideArea(h, fillRect.get(), GetComponent<RectTransform>());
    if (h && area && h->ContainsScreenPoint(e.screenPosition)) {
        Vec2 n = area->NormalizedPoint(e.screenPosition);
        float t = vertical() ? n.y : n.x;
        if (reversed()) t = 1 - t;
        // A press at 0.55 on a handle standing at 0.5 stores 0.05, which DragTo takes off again.
        // Returning here means that pressing the handle does not change the value.
        grabOffset_ = t - normalizedValue();
        return;
    }
    DragTo(e.screenPosition);
}

void Slider::OnDrag(const PointerEventData& e) {
    // A drag whose press was not taken, for example on a widget disabled at the time, must not
    // move the value.
    if (isPointerDown() && IsInteractable()) DragTo(e.screenPosition);
}

void Slider::OnMove(MoveDirection dir) {
    bool along = vertical() ? (dir == MoveDirection::Up || dir == MoveDirection::Down)
                            : (dir == MoveDirection::Left || dir == MoveDirection::Right);
    // Keys across the bar move the focus through the base class. With navigation set to None the
    // base finds no neighbour either, so such a slider ignores the arrow keys.
    if (!along || navigation.mode == NavigationMode::None || !IsInteractable())
        return Selectable::OnMove(dir);
    // A tenth of the range, so 0 to 50 moves by 5 a key; whole numbers move by 1. SetValue stops
    // the result at the ends.
    float step = wholeNumbers ? 1 : (maxValue - minValue) * 0.1f;
    bool increase = dir == MoveDirection::Right || dir == MoveDirection::Up;
    if (reversed()) increase = !increase;
    SetValue(value + (increase ? step : -step));
}

// ---- scrollbar ----

void Scrollbar::Describe(Fields<Scrollbar>& f) {
    f.Base<Selectable>()
        .Field("value", &Scrollbar::value)
        .Field("size", &Scrollbar::size)
        .Field("numberOfSteps", &Scrollbar::numberOfSteps)
        .Field("handleRect", &Scrollbar::handleRect)
        .Field("direction", &Scrollbar::direction)
        .Field("onValueChanged", &Scrollbar::onValueChanged)
        .Method("SetValue", &Scrollbar::SetValue);
}

void Scrollbar::Start() {
    Set(value, false);
    UpdateVisuals();
}

void Scrollbar::SetValue(float v) {
    Set(v, true);
}
void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Scrollbar::Set(float v, bool notify) {
    if (std::isnan(v)) v = 0;
    v = Clamp01(v);
    // Five steps allow 0, 0.25, 0.5, 0.75 and 1: 0.6 becomes round(2.4) / 4 = 0.5. A count of 0 or
    // 1 leaves the bar continuous, which also avoids dividing by zero.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    bool changed = v != value;
    value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value);
}

void Scrollbar::SetSize(float s) {
    size = Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    float s = Clamp01(size);
    // The handle covers s of the bar and travels over the rest: size 0.2 at value 0.5 starts at
    // 0.4 and ends at 0.6.
    float start = (reversed() ? 1 - value : value) * (1 - s);
    if (vertical())
        h->anchorMin.y = start, h->anchorMax.y = start + s;
    else
        h->anchorMin.x = start, h->anchorMax.x = start + s;
}

// The reverse of UpdateVisuals: with size 0.2, a pointer at 0.5 gives (0.5 - 0.1) / 0.8 = 0.5.
// Near the ends the result leaves the range 0 to 1, and Set clamps it. A handle that fills the bar
// has no travel, and the division must be avoided.
float Scrollbar::PointerToValue(Vec2 screen) const {
    RectTransform* h = handleRect.get();
    RectTransform* area = h && h->ParentRect() ? h->ParentRect() : GetComponent<RectTransform>();
    if (!area) return value;
    Vec2 n = area->NormalizedPoint(screen);
    float t = vertical() ? n.y : n.x;
    if (reversed()) t = 1 - t;
    float s = Clamp01(size);
    // The handle's centre follows the pointer; its travel is the bar minus the handle.
    return s >= 1 ? 0 : (t - s / 2) / (1 - s);
}

void Scrollbar::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != 0 || !IsInteractable()) return;
    RectTransform* h = handleRect.get();
    // On the handle the offset cancels out in the SetValue below, so the handle stays put. Beside
    // it the offset is zero and the handle's centre jumps to the pointer.
    grabOffset_ =
        h && h->ContainsScreenPoint(e.screenPosition) ? PointerToValue(e.screenPosition) - value : 0;
    SetValue(PointerToValue(e.screenPosition) - grabOffset_);
}

void Scrollbar::OnDrag(const PointerEventData& e) {
    if (isPointerDown() && IsInteractable()) SetValue(PointerToValue(e.screenPosition) - grabOffset_);
}

void Scrollbar::OnMove(MoveDirection dir) {
    bool along = vertical() ? (dir == MoveDirection::Up || dir == MoveDirection::Down)
                            : (dir == MoveDirection::Left || dir == MoveDirection::Right);
    if (!along || !IsInteractable()) return Selectable::OnMove(dir);
    bool increase = dir == MoveDirection::Right || dir == MoveDirection::Up;
    if (reversed()) increase = !increase;
    // A stepped bar moves by exactly one step, 0.25 with five of them. A smaller move could be
    // rounded back to the old value by Set.
    float step = numberOfSteps > 1 ? 1.0f / (numberOfSteps - 1) : 0.1f;
    SetValue(value + (increase ? step : -step));
}

// ---- scroll view ----

void ScrollRect::Describe(Fields<ScrollRect>& f) {
    f.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition)
        .Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .Method("StopMovement", &ScrollRect::StopMovement);
}

// Without an authored viewport, the scroll view's own rectangle is the window onto the content.
RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::Awake() {
    // Added only when the view has none, so an authored mask keeps its settings.
    if (RectTransform* v = View(); v && !v->GetComponent<RectMask2D>())
        v->gameObject().AddComponent<RectMask2D>();
}

// Connects bars and content both ways. Moving a bar scrolls the content, and moving the content
// updates the bars; syncingBars_ is set during the second, so that it does not start the first
// again.
void ScrollRect::Start() {
    if (Scrollbar* s = verticalScrollbar.get())
        s->onValueChanged.AddListener([this](float v) {
            if (!syncingBars_) SetVerticalNormalizedPosition(v);
        });
    if (Scrollbar* s = horizontalScrollbar.get())
        s->onValueChanged.AddListener([this](float v) {
            if (!syncingBars_) SetHorizontalNormalizedPosition(v);
        });
    if (RectTransform* c = content.get()) prevContent_ = c->anchoredPosition;
    // Sets the bars and records the starting position before anything has moved.
    AfterMove();
}

// Returns the correction that would bring the content back in bounds if it were first moved by
// shift, or zero when none is needed. With a view from 0 to 100 and wider content whose left edge
// would come to 20, x is -20. Locked axes report zero.
Vec2 ScrollRect::OutOfBounds(Vec2 shift) const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return {};
    Rect cr = c->rect(), vr = v->rect();
    cr.x += shift.x, cr.y += shift.y;
    Vec2 out;
    // Content smaller than the view rests at the top-left; larger content must cover the view.
    if (horizontal) {
        if (cr.w <= vr.w)
            out.x = vr.x - cr.x;
        else if (cr.x > vr.x)
            out.x = vr.x - cr.x;
        else if (cr.x + cr.w < vr.x + vr.w)
            out.x = (vr.x + vr.w) - (cr.x + cr.w);
    }
    if (vertical) {
        // Here y grows upwards, so the top edge is y plus the height.
        float ctop = cr.y + cr.h, vtop = vr.y + vr.h;
        if (cr.h <= vr.h)
            out.y = vtop - ctop;
        else if (ctop < vtop)
            out.y = vtop - ctop;
        else if (cr.y > vr.y)
            out.y = vr.y - cr.y;
    }
    return out;
}

// 0 is the left or bottom end and 1 the right or top. A view from 0 to 100 with content from -150
// to 250 gives y = 150 / 300 = 0.5. Content that fits keeps x 0 and y 1, its resting place at the
// top left.
Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return {0, 0};
    Rect cr = c->rect(), vr = v->rect();
    Vec2 n{0, 1};
    if (cr.w > vr.w) n.x = Clamp01((vr.x - cr.x) / (cr.w - vr.w));
    if (cr.h > vr.h) n.y = Clamp01((vr.y - cr.y) / (cr.h - vr.h));
    return n;
}

// Solves normalizedPosition for the content's edge and moves the anchored position by the
// difference, so it works whatever the content's pivot is. An axis on which the content fits is
// left alone, and leftover speed is cleared so that inertia does not carry the content away.
void ScrollRect::SetNormalizedPosition(Vec2 p) {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return;
    Rect cr = c->rect(), vr = v->rect();
    Vec2 pos = c->anchoredPosition;
    if (cr.w > vr.w) pos.x += (vr.x - Clamp01(p.x) * (cr.w - vr.w)) - cr.x;
    if (cr.h > vr.h) pos.y += (vr.y - Clamp01(p.y) * (cr.h - vr.h)) - cr.y;
    velocity_ = {};
    MoveContentTo(pos);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}
void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}

// Changes of the scroll position go through here. A locked axis keeps its current position, so
// callers may pass a full vector, and AfterMove brings the bars and listeners up to date.
void ScrollRect::MoveContentTo(Vec2 anchored) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) anchored.x = c->anchoredPosition.x;
    if (!vertical) anchored.y = c->anchoredPosition.y;
    c->anchoredPosition = anchored;
    AfterMove();
}

void ScrollRect::AfterMove() {
    // The bars come first, so that a listener of onValueChanged finds them in step with the
    // content.
    UpdateBars();
    Vec2 n = normalizedPosition();
    if (!(n == lastNormalized_)) {
        // Normalized positions lie between 0 and 1, so a negative x can only mean that none has
        // been recorded yet. That first one is stored without an event.
        bool first = lastNormalized_.x < 0;
        lastNormalized_ = n;
        if (!first) onValueChanged.Invoke(n);
    }
}

void ScrollRect::UpdateBars() {
    Vec2 n = normalizedPosition();
    RectTransform* c = content.get();
    RectTransform* v = View();
    // Raised because SetValue notifies: other listeners of the bar should hear of the move, while
    // the ones added in Start must not scroll the content again.
    syncingBars_ = true;
    if (c && v) {
        Rect cr = c->rect(), vr = v->rect();
        if (Scrollbar* s = verticalScrollbar.get()) {
            // The handle shows the visible share: a view of 100 over content of 400 gives 0.25.
            // Content without height would divide by zero and gets a full handle.
            s->SetSize(cr.h > 0 ? std::min(1.0f, vr.h / cr.h) : 1);
            s->SetValue(n.y);
        }
        if (Scrollbar* s = horizontalScrollbar.get()) {
            s->SetSize(cr.w > 0 ? std::min(1.0f, vr.w / cr.w) : 1);
            s->SetValue(n.x);
        }
    }
    syncingBars_ = false;
}

void ScrollRect::Scroll(float steps) {
    RectTransform* c = content.get();
    if (!c || steps == 0) return;
    Vec2 pos = c->anchoredPosition;
    // Wheel away from the user shows what is above: the content moves down (or right for a row).
    if (vertical)
        pos.y -= steps * scrollSensitivity;
    else if (horizontal)
        pos.x += steps * scrollSensitivity;
    velocity_ = {};
    MoveContentTo(pos);
    // The step is taken in full and then pulled back to the edge. This holds for Elastic too, so
    // the wheel does not overshoot and spring back.
    if (movementType != MovementType::Unrestricted) MoveContentTo(c->anchoredPosition + OutOfBounds());
}

namespace {
// Over-dragging past an end moves less and less, like pulling on a spring.
float Rubber(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // Dragging 100 past the end of a view of 100 gives about 35.5. The result levels off towards
    // viewSize however far the drag goes, and it keeps the sign of over.
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1 : 1);
}
}  // namespace

void ScrollRect::OnPointerDown(const PointerEventData& e) {
    if (e.button != 0 || !content) return;
    dragging_ = true;
    // OnDrag works from these two starting points and not from the last event, so limiting one
    // move does not distort the next. Clearing the velocity stops content that was still gliding.
    dragStartPointer_ = e.screenPosition;
    dragStartContent_ = content->anchoredPosition;
    prevContent_ = dragStartContent_;
    velocity_ = {};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* c = content.get();
    if (!dragging_ || !c) return;
    Vec2 ppu = c->PixelsPerUnit();
    Vec2 d = e.screenPosition - dragStartPointer_;
    // Converts pixels into the content's units and flips y, since screen y grows downwards: 10
    // pixels down at 2 pixels per unit is -5. The lower bound avoids a division by zero.
    Vec2 pos = dragStartContent_ + Vec2{d.x / std::max(1e-3f, ppu.x), -d.y / std::max(1e-3f, ppu.y)};
    if (!horizontal) pos.x = c->anchoredPosition.x;
    if (!vertical) pos.y = c->anchoredPosition.y;
    // OutOfBounds measures from where the content is now, so it is given the step from there to
    // the wanted position.
    Vec2 over = OutOfBounds(pos - c->anchoredPosition);
    if (movementType == MovementType::Clamped) {
        pos = pos + over;
    } else if (movementType == MovementType::Elastic) {
        Rect vr = View()->rect();
        // pos + over is the position at the edge. Taking off Rubber leaves a reduced overshoot: in
        // a view of 100, an over of -100 puts the content about 35.5 beyond the edge instead of
        // 100.
        if (over.x != 0) pos.x = pos.x + over.x - Rubber(over.x, vr.w);
        if (over.y != 0) pos.y = pos.y + over.y - Rubber(over.y, vr.h);
    }
    MoveContentTo(pos);
}

void ScrollRect::OnPointerUp(const PointerEventData& e) {
    // The velocity is kept, and LateUpdate carries on with it as inertia.
    if (e.button == 0) dragging_ = false;
}

// After the wheel, one of three things happens each frame: a drag only measures its speed, content
// out of bounds is brought back, and content in bounds glides on. Unscaled time is used
// throughout, so time scaling does not affect scrolling.
void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime;
    // The wheel scrolls the view under the pointer (a widget inside it may be what the pointer hits).
    if (float wheel = Input::mouseScroll(); wheel != 0) {
        Vec2 mp = Input::mousePosition();
        RectTransform* v = View();
        // Looking at what the pointer really hits keeps a view from scrolling when something
        // outside it, such as an open dropdown list, covers it.
        GameObject* hit = RaycastUI(mp);
        if (v && v->ContainsScreenPoint(mp) && hit && hit->transform().IsChildOf(&transform())) Scroll(wheel);
    }
    if (dragging_) {
        if (dt > 0) {
            Vec2 inst = (c->anchoredPosition - prevContent_) / dt;
            // Blends the new speed into the old one, 16% of it at 0.016 seconds a frame, so a
            // single jerky frame just before letting go does not decide the glide.
            velocity_ = Vec2::Lerp(velocity_, inst, std::min(1.0f, dt * 10));
        }
        prevContent_ = c->anchoredPosition;
        return;
    }
    Vec2 over = OutOfBounds();
    Vec2 pos = c->anchoredPosition;
    if (movementType == MovementType::Clamped && (over.x != 0 || over.y != 0)) {
        pos = pos + over;
        velocity_ = {};
    } else if (movementType == MovementType::Elastic && (over.x != 0 || over.y != 0)) {
        // Spring back, most of the way within `elasticity` seconds.
        float k = elasticity > 0 ? 1 - std::exp(-dt * 4 / elasticity) : 1;
        // With elasticity 0.1 and a frame of 0.016 seconds, k is 1 - exp(-0.64), about 0.47 of the
        // remaining distance. After 0.1 seconds some 98% has been covered at any frame rate.
        pos = pos + over * k;
        // An exponential approach does not arrive by itself, so the last half unit is covered at
        // once: the part already added and this rest make up exactly over.
        if (std::abs(over.x) < 0.5f) pos.x += over.x - over.x * k;
        if (std::abs(over.y) < 0.5f) pos.y += over.y - over.y * k;
        velocity_ = {};
    } else if (inertia && (velocity_.x != 0 || velocity_.y != 0)) {
        // decelerationRate is the share of the speed left after one second, and the power makes
        // that independent of the frame rate: at 0.135, 13.5% remains after a second.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        // Under one unit a second the glide ends; otherwise it would creep on and raise events for
        // moves nobody can see.
        if (velocity_.Length() < 1) velocity_ = {};
        pos = pos + velocity_ * dt;
    } else {
        velocity_ = {};
    }
    if (!(pos == c->anchoredPosition)) MoveContentTo(pos);
    // Content that grew or shrank (layout, new rows) changes the bars without moving.
    else
        UpdateBars();
    prevContent_ = c->anchoredPosition;
}

// ---- dropdown ----

namespace {
// The full-screen catcher behind an open list: a press outside the list closes it.
class DropdownBlocker : public Behaviour {
  public:
    Ref<Dropdown> owner;
    void OnPointerClick(const PointerEventData&) override {
        // The blocker lives under the canvas and not under the dropdown, so the owner may be gone
        // by the time of the click.
        if (Dropdown* d = owner.get()) d->Hide();
    }
};

// One option of an open list.
class DropdownItem : public Selectable {
  public:
    Ref<Dropdown> owner;
    // Position in the owner's options, passed to Choose.
    int index = 0;
    void OnPointerDown(const PointerEventData& e) override {
        Selectable::OnPointerDown(e);
        if (e.button == 0) ForwardDown(e);
    }
    // Together with the press and release this lets the list be scrolled by dragging its rows. A
    // drag long enough to scroll cancels the click, so it chooses nothing.
    void OnDrag(const PointerEventData& e) override { ForwardDrag(e); }
    void OnPointerUp(const PointerEventData& e) override {
        Selectable::OnPointerUp(e);
        if (e.button == 0) ForwardUp(e);
    }
    void OnPointerClick(const PointerEventData& e) override {
        if (e.button == 0 && !clickCancelled_)
            if (Dropdown* d = owner.get()) d->Choose(index);
    }
    void OnSubmit() override {
        // Enter on the focused row does the same as clicking it.
        if (Dropdown* d = owner.get()) d->Choose(index);
    }
};
}  // namespace

void Dropdown::Describe(Fields<Dropdown>& f) {
    f.Base<Selectable>()
        .Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value)
        .Field("captionText", &Dropdown::captionText)
        .Field("listSprite", &Dropdown::listSprite)
        .Field("listBorder", &Dropdown::listBorder)
        .Field("itemSprite", &Dropdown::itemSprite)
        .Field("itemColor", &Dropdown::itemColor)
        .Field("checkSprite", &Dropdown::checkSprite)
        .Field("itemTextColor", &Dropdown::itemTextColor)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("itemFontSize", &Dropdown::itemFontSize)
        .Field("maxListHeight", &Dropdown::maxListHeight)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Method("SetValue", &Dropdown::SetValue)
        .Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
        .Method("Show", &Dropdown::Show)
        .Method("Hide", &Dropdown::Hide);
}

void Dropdown::Start() {
    Set(value, false);
}

void Dropdown::SetValue(int v) {
    Set(v, true);
}
void Dropdown::SetValueWithoutNotify(int v) {
    Set(v, false);
}

void Dropdown::Set(int v, bool notify) {
    int n = static_cast<int>(options.size());
    // An index out of range goes to the nearest option: 7 in a list of three becomes 2. An empty
    // list gives 0, for which RefreshShownValue shows a blank caption.
    v = n == 0 ? 0 : std::clamp(v, 0, n - 1);
    bool changed = v != value;
    value = v;
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value);
}

void Dropdown::SetOptions(std::vector<std::string> opts) {
    options = std::move(opts);
    // Keeps the chosen index where it still exists and otherwise moves it to the last option,
    // without an event.
    Set(value, false);
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.get())
        t->text = value >= 0 && value < static_cast<int>(options.size()) ? options[value] : std::string();
}

void Dropdown::OnPointerClick(const PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnSubmit() {
    if (IsInteractable() && !IsExpanded()) Show();
}

void Dropdown::Choose(int index) {
    // The value is set and announced while the list is still open; Hide then gives the focus back
    // to the dropdown.
    Set(index, true);
    Hide();
}

void Dropdown::OnDisable() {
    // The list hangs under the root canvas, so it would not disappear along with the dropdown by
    // itself.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::Update() {
    Selectable::Update();
    // Escape closes an open list (not on the frame it opened, when the same key may have opened it).
    if (IsExpanded() && openedFrame_ != Time::frameCount && Input::GetKeyDown(SDLK_ESCAPE)) Hide();
}

// Builds the list anew on each opening. Objects are created from the outside in, all inactive, and
// activated from the inside out, so the whole tree wakes with the layer at the end. Nothing
// happens when the list is open, there is no canvas or there are no options.
void Dropdown::Show() {
    auto* rt = GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (IsExpanded() || !canvas || options.empty()) return;
    Canvas* root = canvas->rootCanvas();
    Rect me = rt->rect();
    Vec2 canvasSize = root->size();

    // A nested canvas under the root draws the list over every other canvas and sibling.
    GameObject* layer = NewUIObject("Dropdown List", root->gameObject());
    Stretch(*layer->GetComponent<RectTransform>());
    auto* lc = layer->AddComponent<Canvas>();
    lc->sortingOrder = 30000;
    lc->referenceResolution = root->referenceResolution;
    layer->transform().SetAsLastSibling();

    // Created before the panel and thus an earlier sibling, which keeps it behind the list. A
    // press on a row reaches the row, and one beside the list reaches the blocker.
    GameObject* blocker = NewUIObject("Blocker", *layer);
    Stretch(*blocker->GetComponent<RectTransform>());
    // Fully transparent, but still a graphic the pointer can hit.
    blocker->AddComponent<Image>()->color = Color::Clear();
    blocker->AddComponent<DropdownBlocker>()->owner = this;

    const float pad = 10;
    int n = static_cast<int>(options.size());
    float contentH = n * itemHeight;
    // Five rows of 60 need 320 with the padding; a maxListHeight of 250 cuts that to 250 and the
    // list scrolls. The inner maximum keeps room for one row even when maxListHeight is smaller.
    float listH = std::min(contentH + 2 * pad, std::max(itemHeight + 2 * pad, maxListHeight));
    // Below the caption when it fits, else above it.
    float y = me.y - 6 - listH;
    // Changes sides only when the list fits above. If it fits on neither side, it stays below.
    if (y < 0 && me.y + me.h + 6 + listH <= canvasSize.y) y = me.y + me.h + 6;

    GameObject* panel = NewUIObject("List", *layer);
    auto* prt = panel->GetComponent<RectTransform>();
    prt->anchorMin = prt->anchorMax = {0, 0};
    prt->pivot = {0, 0};
    prt->anchoredPosition = {me.x, y};
    prt->sizeDelta = {me.w, listH};
    auto* bg = panel->AddComponent<Image>();
    bg->sprite = listSprite;
    bg->color = listSprite ? Color::White() : Color{1, 0.965f, 0.89f, 1};
    if (listSprite) bg->type = ImageType::Sliced, bg->border = listBorder;

    GameObject* viewport = NewUIObject("Viewport", *panel);
    Stretch(*viewport->GetComponent<RectTransform>(), pad);
    viewport->AddComponent<RectMask2D>();

    GameObject* content = NewUIObject("Content", *viewport);
    auto* crt = content->GetComponent<RectTransform>();
    // Attached to the viewport's top edge and stretched to its width, with the pivot at the top,
    // so y 0 shows the first row.
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->anchoredPosition = {0, 0};
    crt->sizeDelta = {0, contentH};

    auto* scroll = panel->AddComponent<ScrollRect>();
    scroll->content = crt;
    scroll->viewport = viewport->GetComponent<RectTransform>();
    scroll->horizontal = false;
    scroll->movementType = MovementType::Clamped;

    GameObject* selectedItem = nullptr;
    for (int i = 0; i < n; ++i) {
        GameObject* item = NewUIObject("Item " + std::to_string(i) + ": " + options[i], *content);
        auto* irt = item->GetComponent<RectTransform>();
        irt->anchorMin = {0, 1};
        irt->anchorMax = {1, 1};
        irt->pivot = {0.5f, 1};
        // Rows hang down from the content's top: with itemHeight 60, row 2 sits at -120.
        irt->anchoredPosition = {0, -i * itemHeight};
        irt->sizeDelta = {0, itemHeight};
        auto* hi = item->AddComponent<Image>();
        hi->sprite = itemSprite;
        hi->color = itemColor;
        if (itemSprite) hi->type = ImageType::Sliced, hi->border = Border{16, 16, 16, 16};
        auto* di = item->AddComponent<DropdownItem>();
        di->owner = this;
        di->index = i;
        di->targetGraphic = hi;
        // Up and down walk through the rows, while left and right do nothing and cannot lead the
        // focus away.
        di->navigation.mode = NavigationMode::Vertical;
        // Only the hovered, pressed or focused option shows its highlight.
        di->colors.normalColor = {1, 1, 1, 0};
        di->colors.highlightedColor = {1, 1, 1, 1};
        di->colors.selectedColor = {1, 1, 1, 1};
        di->colors.pressedColor = {0.85f, 0.85f, 0.85f, 1};
        di->colors.fadeDuration = 0.05f;

        // With a check sprite the room for it is kept free in every row, not just the ticked one,
        // so the labels line up.
        float checkW = checkSprite ? itemHeight * 0.6f : 0;
        if (i == value && checkSprite) {
            GameObject* check = NewUIObject("Check", *item);
            auto* k = check->GetComponent<RectTransform>();
            k->anchorMin = k->anchorMax = {0, 0.5f};
            k->pivot = {0, 0.5f};
            k->anchoredPosition = {12, 0};
            k->sizeDelta = {checkW, checkW};
            auto* ci = check->AddComponent<Image>();
            ci->sprite = checkSprite;
            ci->preserveAspect = true;
            // The pointer passes through the tick to the row beneath it.
            ci->raycastTarget = false;
            check->SetActive(true);
        }
        GameObject* label = NewUIObject("Label", *item);
        auto* lrt = label->GetComponent<RectTransform>();
        Stretch(*lrt);
        // Margins of checkW + 24 on the left and 12 on the right. With checkW 36 those are 60 and
        // 12, so the width shrinks by 72 and the centre moves right by half the difference, 24.
        lrt->sizeDelta = {-(checkW + 24 + 12), 0};
        lrt->anchoredPosition = {(checkW + 24 - 12) / 2, 0};
        auto* t = label->AddComponent<Text>();
        t->text = options[i];
        t->fontSize = itemFontSize;
        t->color = itemTextColor;
        t->alignment = TextAnchor::MiddleLeft;
        t->wrap = false;
        t->bestFit = true;
        label->SetActive(true);
        item->SetActive(true);
        if (i == value) selectedItem = item;
    }
    content->SetActive(true);
    viewport->SetActive(true);
    panel->SetActive(true);
    blocker->SetActive(true);
    layer->SetActive(true);
    // Show the current option when the list scrolls.
    if (contentH > listH - 2 * pad && n > 1)
        scroll->SetVerticalNormalizedPosition(1 - static_cast<float>(value) / (n - 1));
    list_ = layer;
    openedFrame_ = static_cast<int>(Time::frameCount);
    // Navigation is confined to the list before the focus moves into it, so the arrow keys start
    // from the current option.
    EventSystem::SetModalRoot(layer);
    if (selectedItem) EventSystem::SetSelected(selectedItem);
}

void Dropdown::Hide() {
    GameObject* l = list_.get();
    if (!l) return;
    // Cleared first, so that a second Hide set off by the steps below finds nothing left to do.
    list_ = nullptr;
    // Another popup may have become the modal root since then, and its root must stay.
    if (EventSystem::modalRoot() == l) EventSystem::SetModalRoot(nullptr);
    // Worked out before the list is switched off. Focus returns to the dropdown only if it was in
    // the list; if the user has moved on to another widget, it stays there.
    bool focusInside = EventSystem::currentSelected() &&
                       EventSystem::currentSelected()->transform().IsChildOf(&l->transform());
    // Off at once so the list stops drawing and catching the pointer; gone at the end of the frame.
    l->SetActive(false);
    GameObject::Destroy(l);
    if (focusInside && isActiveAndEnabled()) EventSystem::SetSelected(&gameObject());
}

// ---- text field ----

namespace {
// The field being typed into, or null. Activating one field ends the edit in another, so there is
// at most one.
InputField* g_typing = nullptr;

// Code points of UTF-8 text (continuation bytes are not counted).
int CodePoints(const std::string& s) {
    // "é" is the two bytes C3 A9 and counts as one.
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Takes off trailing continuation bytes and then the byte that leads them, so one Backspace
// removes a whole code point and does not leave broken UTF-8. An empty string stays empty.
void PopCodePoint(std::string& s) {
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    if (!s.empty()) s.pop_back();
}
}  // namespace

void InputField::Describe(Fields<InputField>& f) {
    f.Base<Selectable>()
        .Field("text", &InputField::text)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("contentType", &InputField::contentType)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Method("SetText", &InputField::SetText)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

bool InputField::AnyFocused() {
    return g_typing != nullptr;
}

void InputField::Start() {
    // Authored text passes the same filter as typed text, without an event.
    Set(text, false);
    UpdateLabel();
}

// Returns the part of typed that may be added to the end of text, decided one code point at a
// time. It depends on the current text, so a caller that wants to replace the text has to clear it
// first, as Set does.
std::string InputField::Filter(const std::string& typed) const {
    std::string out;
    std::string cur = text;
    for (size_t i = 0; i < typed.size();) {
        unsigned char c = static_cast<unsigned char>(typed[i]);
        // The leading bits give the length: 110 means two bytes, 1110 three and 11110 four. Any
        // other byte is taken on its own, so the loop moves forward even on malformed input.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        std::string ch = typed.substr(i, len);
        i += len;
        if (c < 0x20 || c == 0x7F) continue;  // control characters never enter a one-line field
        bool ok = true;
        switch (contentType) {
            case ContentType::Standard:
                break;
            case ContentType::Alphanumeric:
                ok = len == 1 && std::isalnum(c);
                break;
            case ContentType::IntegerNumber:
                // A minus is accepted only as the very first character, so "5-3" typed into an
                // empty field gives "53".
                ok = len == 1 && (std::isdigit(c) || (c == '-' && cur.empty() && out.empty()));
                break;
            case ContentType::DecimalNumber:
                // One decimal point is allowed across the present text and what has been accepted
                // so far: typing ".2" after "1.5" adds just "2".
                ok = len == 1 && (std::isdigit(c) || (c == '-' && cur.empty() && out.empty()) ||
                                  (c == '.' && (cur + out).find('.') == std::string::npos));
                break;
        }
        if (!ok) continue;
        // Counts code points, not bytes. With a limit of 5 and three already present, two more are
        // taken and the rest is dropped. A limit of 0 or less means no limit.
        if (characterLimit > 0 && CodePoints(cur) + CodePoints(out) >= characterLimit) break;
        out += ch;
    }
    return out;
}

void InputField::SetText(const std::string& t) {
    Set(t, true);
}
void InputField::SetTextWithoutNotify(const std::string& t) {
    Set(t, false);
}

void InputField::Set(const std::string& t, bool notify) {
    std::string old = text, in = t;  // t may be text itself
    // Filter judges its input as an addition to text, so the text has to be empty for the new
    // value to be judged from its first character.
    text.clear();
    text = Filter(in);
    UpdateLabel();
    if (notify && text != old) onValueChanged.Invoke(text);
}

void InputField::UpdateLabel() {
    // The caret shows for the first half of each second, and activation resets blink_, so it
    // appears at once. It is added only to the label, so text itself does not contain it.
    bool caret = focused_ && std::fmod(blink_, 1.0f) < 0.5f;
    if (Text* t = textComponent.get()) t->text = text + (caret ? "|" : "");
    if (Graphic* p = placeholder.get()) p->SetEnabled(text.empty() && !focused_);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    // The other field finishes, including its onEndEdit, before this one takes over g_typing.
    if (g_typing && g_typing != this) g_typing->DeactivateInputField();
    focused_ = true;
    g_typing = this;
    // Kept so that Escape can put it back.
    before_ = text;
    blink_ = 0;
    focusFrame_ = Time::frameCount;
    Select();
    UpdateLabel();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // The state is cleared before onEndEdit runs, so a handler may activate this field or another
    // one straight away. The check above gives one onEndEdit per edit.
    focused_ = false;
    if (g_typing == this) g_typing = nullptr;
    UpdateLabel();
    onEndEdit.Invoke(text);
}

void InputField::OnDisable() {
    // Ends the edit properly, so g_typing does not go on pointing at a disabled field and
    // listeners get their onEndEdit.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerClick(const PointerEventData& e) {
    if (e.button == 0) ActivateInputField();
}

void InputField::OnSubmit() {
    ActivateInputField();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    blink_ += Time::unscaledDeltaTime;
    // Keys of the frame that started typing belong to whatever started it (the Enter of a submit).
    if (focusFrame_ != Time::frameCount) {
        if (Input::GetKeyDown(SDLK_ESCAPE)) {
            // Goes through Set with notification, so listeners hear of the restored text before
            // onEndEdit delivers it.
            Set(before_, true);
            return DeactivateInputField();
        }
        if (Input::GetKeyDown(SDLK_RETURN) || Input::GetKeyDown(SDLK_KP_ENTER)) return DeactivateInputField();
        // A press anywhere else ends the typing.
        if (Input::GetMouseButtonDown(0)) {
            GameObject* hit = RaycastUI(Input::mousePosition());
            if (!hit || !hit->transform().IsChildOf(&transform())) return DeactivateInputField();
        }
        std::string next = text;
        if (Input::GetKeyDown(SDLK_BACKSPACE)) PopCodePoint(next);
        if (!Input::textThisFrame().empty()) next += Filter(Input::textThisFrame());
        // All the typing of one frame is gathered first, so it raises a single event, and none
        // when the filter refused everything.
        if (next != text) {
            text = next;
            onValueChanged.Invoke(text);
        }
    }
    UpdateLabel();
}

// ---- focus and navigation ----

void EventSystem::Describe(Fields<EventSystem>& f) {
    f.Field("firstSelected", &EventSystem::firstSelected);
}

void EventSystem::Start() {
    // Leaves the focus alone if something has taken it already.
    if (!currentSelected() && firstSelected) SetSelected(firstSelected.get());
}

void EventSystem::SetSelected(GameObject* obj) {
    GameObject* old = g_selected.get();
    if (old == obj) return;
    // Changed before the callbacks, so isSelected already gives the new answer inside them. The
    // old object hears of the loss before the new one hears of the gain.
    g_selected = obj;
    if (old)
        for (Selectable* s : old->GetComponents<Selectable>()) s->OnDeselect();
    if (obj)
        for (Selectable* s : obj->GetComponents<Selectable>()) s->OnSelect();
}

GameObject* EventSystem::currentSelected() {
    GameObject* o = g_selected.get();
    // An object on its way out counts as no selection, although the reference may still find it.
    return o && !o->IsDestroying() ? o : nullptr;
}

Selectable* EventSystem::currentSelectable() {
    GameObject* o = currentSelected();
    return o ? o->GetComponent<Selectable>() : nullptr;
}

void EventSystem::SetModalRoot(GameObject* root) {
    g_modal = root;
}
GameObject* EventSystem::modalRoot() {
    return g_modal.get();
}

void EventSystem::Navigate(MoveDirection dir) {
    Selectable* s = currentSelectable();
    // Interactability is not required here, unlike in Submit, so the focus can still move off a
    // widget that was disabled while it held it.
    if (!s || !s->gameObject().activeInHierarchy()) return;
    s->OnMove(dir);
}

void EventSystem::Submit() {
    Selectable* s = currentSelectable();
    if (s && s->isActiveAndEnabled() && s->IsInteractable()) s->OnSubmit();
}

void EventSystem::ReadKeyboard() {
    if (!keyboardNavigation || !currentSelected()) return;
    // While the focused widget captures the keyboard, arrows and Enter are left to it.
    if (Selectable* s = currentSelectable(); s && s->capturesKeyboard()) return;
    // Each key is tested on its own and each move reads the focus afresh, so Up and Right in the
    // same frame make two moves.
    if (Input::GetKeyDown(SDLK_UP)) Navigate(MoveDirection::Up);
    if (Input::GetKeyDown(SDLK_DOWN)) Navigate(MoveDirection::Down);
    if (Input::GetKeyDown(SDLK_LEFT)) Navigate(MoveDirection::Left);
    if (Input::GetKeyDown(SDLK_RIGHT)) Navigate(MoveDirection::Right);
    // Space is left to the game (menus bind it to their own actions).
    if (Input::GetKeyDown(SDLK_RETURN) || Input::GetKeyDown(SDLK_KP_ENTER)) Submit();
}

// ---- the UI's frame hooks ----

namespace {
// Connects the UI to the frame: keys are turned into focus moves and submits when the frame
// begins, and layout runs after the updates, so it sees the sizes and texts they have set.
void InitUI() {
    EngineHooks h;
    h.beginFrame = [] { EventSystem::ReadKeyboard(); };
    h.afterUpdate = [] { LayoutRebuilder::RebuildAll(); };
    h.sceneUnloading = [] {
        // Set directly and not through SetSelected, so no OnDeselect handler runs while the scene
        // is being taken down.
        g_selected = nullptr;
        g_modal = nullptr;
    };
    Engine::AddHooks(std::move(h));
}
// Registers the module along with the static initialisers, so no other code needs to know InitUI,
// which is private to this namespace.
const bool kReg = (Engine::RegisterModule({"ui", 40, InitUI, nullptr}), true);
}  // namespace

}  // namespace engine
