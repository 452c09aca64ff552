/*
 * Draws the pointer element and its tooltip boxes once a frame. Start subscribes to four events of
 * a ControlSystem, whose handlers store the tooltip message or switch between the normal and
 * locked look. LateUpdate moves the element first and then turns the stored message into one
 * visible box, right or left, or into none when it is empty. Both boxes are measured from their
 * recorded home positions, and OnDestroy gives the subscriptions back.
 */
#include "game/presentation/PointerViewController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Registry.h"
#include "engine/UI.h"
#include "game/presentation/ControlSystem.h"
#include "game/presentation/TextPanelViewController.h"
#include "game/presentation/View.h"

namespace game {

CLAIMDESK_COMPONENT(PointerViewController);

namespace {
// Runs during static initialisation; the bool exists only to hold the call. The names stand in the
// order of the enum values, so index 0 is Mouse and Normal.
const bool kEnumNames = [] {
    engine::EnumNames::Register<PointerMode>({"Mouse", "Controller"});
    engine::EnumNames::Register<PointerDisplayMode>({"Normal", "Locked"});
    return true;
}();
}  // namespace

void PointerViewController::Describe(engine::Fields<PointerViewController>& f) {
    using P = PointerViewController;
    f.Field("Mode", &P::Mode)
        .Field("Control", &P::Control)
        .Field("DisplayMode", &P::DisplayMode)
        .Field("NormalPointerDisplay", &P::NormalPointerDisplay)
        .Field("LockedPointerDisplay", &P::LockedPointerDisplay)
        .Field("PointerSpeed", &P::PointerSpeed)
        .Field("Offset", &P::Offset)
        .Field("TooltipMessage", &P::TooltipMessage)
        .Field("TooltipText", &P::TooltipText)
        .Field("TooltipTextLeft", &P::TooltipTextLeft)
        .Field("TooltipDisplay", &P::TooltipDisplay)
        .Field("TooltipDisplayLeft", &P::TooltipDisplayLeft);
}

void PointerViewController::Start() {
    if (!Control) Control = engine::GameObject::FindObjectOfType<ControlSystem>(true);
    if (Control) {
        // The listener ids belong to this ControlSystem alone. Control is public and may be
        // changed later, so the one subscribed to is kept apart for Unsubscribe.
        subscribedTo_ = Control;
        tooltipId_ = Control->PointerTooltipUpdated.Add([this](const std::string& m) { TooltipMessage = m; });
        leftId_ = Control->PointerTooltipUpdatedLeft.Add([this](const bool& l) { isLeft = l; });
        modeId_ = Control->PointerDisplayModeChanged.Add(
            [this](const game::PointerDisplayModeChanged& e) { ChangeDisplayMode(e); });
        resetId_ =
            Control->PointerDisplayModeReset.AddListener([this] { ChangeDisplayMode(_defaultConfig); });
    }
    // Also runs when no ControlSystem was found, so the two looks start in a definite state.
    ChangeDisplayMode(_defaultConfig);
}

void PointerViewController::Unsubscribe() {
    ControlSystem* c = subscribedTo_.get();
    if (!c) return;
    c->PointerTooltipUpdated.Remove(tooltipId_);
    c->PointerTooltipUpdatedLeft.Remove(leftId_);
    c->PointerDisplayModeChanged.Remove(modeId_);
    c->PointerDisplayModeReset.RemoveListener(resetId_);
    // Makes a second call return early instead of removing the same ids again.
    subscribedTo_ = nullptr;
}

void PointerViewController::OnDestroy() {
    Unsubscribe();
}

// Hides both looks before showing one, so the two are not left visible together whatever was shown
// before.
void PointerViewController::ChangeDisplayMode(const game::PointerDisplayModeChanged& change) {
    View::Hide(NormalPointerDisplay.get());
    View::Hide(LockedPointerDisplay.get());
    if (change.Mode == PointerDisplayMode::Normal) View::Show(NormalPointerDisplay.get());
    if (change.Mode == PointerDisplayMode::Locked) View::Show(LockedPointerDisplay.get());
}

std::string PointerViewController::Shown(const std::string& message) {
    std::string s = message;
    std::erase(s, '\\');
    return s;
}

void PointerViewController::LateUpdate() {
    auto* rt = GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!rt || !canvas) return;
    // Read before the move below, so the tooltip's side follows from where the pointer stood at
    // the end of the last frame.
    const float x0 = rt->anchoredPosition.x;
    if (Mode == PointerMode::Controller) {
        // A controller has no free pointer: the element stays at the middle of the screen, and the
        // locked look is hidden again every frame, even after a Locked event.
        _pointerPosition = {engine::Engine::ScreenWidth() / 2.0f, engine::Engine::ScreenHeight() / 2.0f, 0};
        View::Hide(LockedPointerDisplay.get());
    } else {
        engine::Vec2 p = engine::Input::mousePosition();
        _pointerPosition = {p.x, p.y, 0};
    }
    const engine::Vec2 at = View::AnchoredAt(*rt, Position());
    // Offset is added after the conversion, so it counts in anchored units and not in screen
    // pixels.
    rt->anchoredPosition = {at.x + Offset.x, at.y + Offset.y};
    if (TooltipMessage.empty()) {
        View::Hide(TooltipDisplay.get());
        View::Hide(TooltipDisplayLeft.get());
        return;
    }
    ShowTooltip(x0 > kLeftFrom);
}

// Measuring changes the hidden right box: it gets the text, is fitted to it and goes back to its
// home, since an earlier push would falsify the result. With a canvas 1920 wide, a box at x 1700
// with width 300 ends at 2000 and does not fit. What cannot be measured counts as fitting.
bool PointerViewController::FitsRight() {
    auto* rt = TooltipDisplay ? TooltipDisplay->GetComponent<engine::RectTransform>() : nullptr;
    // The hidden box finds no canvas of its own; the pointer's is the same.
    auto* own = GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = own ? own->canvas() : nullptr;
    if (!rt || !canvas) return true;
    if (TooltipText) TooltipText->text = Shown(TooltipMessage);
    if (auto* panel = TooltipDisplay->GetComponent<TextPanelViewController>()) panel->Fit();
    if (homes_[0].known) rt->anchoredPosition = homes_[0].position;
    const engine::Rect r = rt->rect();
    return r.x + r.w <= canvas->rootCanvas()->size().x;
}

void PointerViewController::ShowTooltip(bool left) {
    // A screen narrower than the layout was drawn for has no room on the right well before the
    // threshold; pushing the box back in would put it over the pointer.
    if (!left && TooltipDisplayLeft && !FitsRight()) left = true;
    engine::GameObject* shown = left ? TooltipDisplayLeft.get() : TooltipDisplay.get();
    engine::Text* text = left ? TooltipTextLeft.get() : TooltipText.get();
    View::Show(shown);
    View::Hide(left ? TooltipDisplay.get() : TooltipDisplayLeft.get());
    if (text) text->text = Shown(TooltipMessage);
    if (shown) KeepOnScreen(*shown, left ? 1 : 0);
}

void PointerViewController::KeepOnScreen(engine::GameObject& box, int side) {
    auto* rt = box.GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!rt || !canvas) return;
    // Sized for this frame's text before it is measured against the edges.
    if (auto* panel = box.GetComponent<TextPanelViewController>()) panel->Fit();
    BoxHome& home = homes_[side];
    // The home is recorded on the first showing, before any push has moved the box; each later
    // frame starts again from it.
    if (!home.known) home = {rt->anchoredPosition, true};
    rt->anchoredPosition = home.position;
    const engine::Vec2 size = canvas->rootCanvas()->size();
    engine::Rect r = rt->rect();
    // With a home y of 50 and a box 100 high, the drop is 100 + 2 * 50 + 40 = 240 units. The
    // rectangle is then read again, because the bottom check must see the new place.
    if (r.y + r.h > size.y) {
        // No room above: hang the box below the pointer, clear of the pointer's picture.
        rt->anchoredPosition.y -= r.h + 2 * std::max(home.position.y, 0.0f) + 40;
        r = rt->rect();
    }
    if (r.y < 0) rt->anchoredPosition.y -= r.y;
    // A box at x 1800 with width 200 on a canvas 1920 wide sticks out by 80 and moves 80 to the
    // left.
    if (r.x + r.w > size.x) rt->anchoredPosition.x -= r.x + r.w - size.x;
    if (r.x < 0) rt->anchoredPosition.x -= r.x;
}

}  // namespace game
