/*
 * Builds a dropdown's list out of UI objects when it opens and destroys it when it closes. Show
 * creates a layer on a nested canvas, holding a full-screen blocker and a scrolling panel of
 * items, makes it the modal root and stores it in list_, which is also what IsExpanded tests.
 * Picking an item calls Choose, which sets the value and hides the list, while a click on the
 * blocker only hides it. The setters share Set, which clamps the value, refreshes the caption and
 * then notifies.
 */
#include "Dropdown.h"

#include <SDL.h>

#include <algorithm>

#include "EventSystem.h"
#include "Input.h"
#include "Registry.h"
#include "ScrollRect.h"
#include "Sprite.h"
#include "Time.h"

namespace engine {

CLAIMDESK_COMPONENT(Dropdown);

namespace {
// The object is returned inactive, so the caller has to activate it once its components are set
// up.
GameObject* NewUIObject(const std::string& name, GameObject& parent) {
    GameObject* o = SceneManager::CreateObject(name, &parent.transform());
    // Inactive while its components are set up, so they wake with their fields in place.
    o->SetActive(false);
    o->AddComponent<RectTransform>();
    return o;
}

void Stretch(RectTransform& rt, float inset = 0) {
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {0, 0};
    // With the anchors on opposite corners, sizeDelta is relative to the parent's size: an inset
    // of 10 gives -20, which leaves 10 free on each side.
    rt.sizeDelta = {-2 * inset, -2 * inset};
}

// The full-screen catcher behind an open list: a press outside the list closes it.
class DropdownBlocker : public Behaviour {
  public:
    Ref<Dropdown> owner;
    void OnPointerClick(const PointerEventData&) override {
        if (Dropdown* d = owner.get()) d->Hide();
    }
};

// One option of an open list.
class DropdownItem : public Selectable {
  public:
    Ref<Dropdown> owner;
    int index = 0;
    void OnPointerDown(const PointerEventData& e) override {
        Selectable::OnPointerDown(e);
        if (e.button == 0) ForwardDown(e);
    }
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
    // Clamps the starting value and fills in the caption without raising onValueChanged.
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
    // The empty case is separate because std::clamp must not be given an upper bound below the
    // lower one. With three options, 7 becomes 2.
    v = n == 0 ? 0 : std::clamp(v, 0, n - 1);
    bool changed = v != value;
    value = v;
    RefreshShownValue();
    // Comes last so that handlers find the new value and caption in place. The comparison uses the
    // clamped value: with three options and value 2, SetValue(9) raises nothing.
    if (changed && notify) onValueChanged.Invoke(value);
}

void Dropdown::SetOptions(std::vector<std::string> opts) {
    options = std::move(opts);
    // A shorter list pulls the value back silently: value 4 with two new options becomes 1.
    Set(value, false);
}

void Dropdown::RefreshShownValue() {
    // value and options are public and may have been changed directly, so the index is checked
    // again; out of range shows an empty caption.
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
    // Unlike a click, a submit only opens the list and does not close it.
    if (IsInteractable() && !IsExpanded()) Show();
}

void Dropdown::Choose(int index) {
    // onValueChanged handlers run while the list is still open. If one of them hides it, the Hide
    // below finds nothing to do.
    Set(index, true);
    Hide();
}

void Dropdown::OnDisable() {
    // The list hangs under the root canvas and not under this object, so disabling the dropdown
    // would otherwise leave it on screen.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::Update() {
    Selectable::Update();
    // Escape closes an open list (not on the frame it opened, when the same key may have opened it).
    if (IsExpanded() && openedFrame_ != Time::frameCount && Input::GetKeyDown(SDLK_ESCAPE)) Hide();
}

void Dropdown::Show() {
    auto* rt = GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    // The IsExpanded test prevents a second layer, which would replace the first in list_ and
    // leave that one with nothing to close it.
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

    // Created before the panel, so that the panel is the later sibling and lies over it. In the
    // opposite order the blocker would cover the options.
    GameObject* blocker = NewUIObject("Blocker", *layer);
    Stretch(*blocker->GetComponent<RectTransform>());
    blocker->AddComponent<Image>()->color = Color::Clear();
    blocker->AddComponent<DropdownBlocker>()->owner = this;

    const float pad = 10;
    int n = static_cast<int>(options.size());
    float contentH = n * itemHeight;
    // Fits the content up to maxListHeight, but leaves room for at least one item. With items 56
    // high, 3 options give 168 + 20 = 188, and 20 options give 1140, cut to 420.
    float listH = std::min(contentH + 2 * pad, std::max(itemHeight + 2 * pad, maxListHeight));
    // Below the caption when it fits, else above it.
    float y = me.y - 6 - listH;
    // Moves above only if the list fits there; when neither side has room it stays below. With
    // me.y 100, me.h 60, listH 188 and a canvas 1080 high, y is -94 at first and becomes 166, as
    // the top at 354 fits.
    if (y < 0 && me.y + me.h + 6 + listH <= canvasSize.y) y = me.y + me.h + 6;

    GameObject* panel = NewUIObject("List", *layer);
    auto* prt = panel->GetComponent<RectTransform>();
    // With anchors and pivot at the layer's lower left corner, anchoredPosition is the panel's
    // lower left corner, so me.x and y can be used directly.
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
    // Anchored along the viewport's top edge with the pivot at the top, so the content starts at
    // the first option and extends downwards; a zero width delta takes the viewport's full width.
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
        // y grows upwards, so rows go down in negative steps: with itemHeight 56, item 2 sits at
        // -112.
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
        di->navigation.mode = NavigationMode::Vertical;
        // Only the hovered, pressed or focused option shows its highlight.
        di->colors.normalColor = {1, 1, 1, 0};
        di->colors.highlightedColor = {1, 1, 1, 1};
        di->colors.selectedColor = {1, 1, 1, 1};
        di->colors.pressedColor = {0.85f, 0.85f, 0.85f, 1};
        di->colors.fadeDuration = 0.05f;

        // Space for the check mark is reserved in each row, not just the current one, so that the
        // labels line up. An itemHeight of 56 gives 33.6.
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
            // Keeps the check mark from catching the pointer in place of the item beneath it.
            ci->raycastTarget = false;
            check->SetActive(true);
        }
        GameObject* label = NewUIObject("Label", *item);
        auto* lrt = label->GetComponent<RectTransform>();
        Stretch(*lrt);
        // Leaves checkW + 24 free on the left and 12 on the right. The centre then moves by half
        // the difference: with checkW 33.6 the margins are 57.6 and 12, the width shrinks by 69.6
        // and the shift is 22.8.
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
    // Activated from the inside out with the layer last, so the tree comes alive only when it is
    // complete.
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
    EventSystem::SetModalRoot(layer);
    if (selectedItem) EventSystem::SetSelected(selectedItem);
}

void Dropdown::Hide() {
    GameObject* l = list_.get();
    if (!l) return;
    // Cleared first, so that a Hide reached again through the calls below returns at once.
    list_ = nullptr;
    // The modal root is reset only if it is still this list; one set by something else in the
    // meantime stays.
    if (EventSystem::modalRoot() == l) EventSystem::SetModalRoot(nullptr);
    // Worked out before the layer is switched off, since that may itself change the selection.
    bool focusInside = EventSystem::currentSelected() &&
                       EventSystem::currentSelected()->transform().IsChildOf(&l->transform());
    // Off at once so the list stops drawing and catching the pointer; gone at the end of the frame.
    l->SetActive(false);
    GameObject::Destroy(l);
    // Gives focus back to the dropdown only if the list held it, so focus that has moved elsewhere
    // is left alone.
    if (focusInside && isActiveAndEnabled()) EventSystem::SetSelected(&gameObject());
}

}  // namespace engine
