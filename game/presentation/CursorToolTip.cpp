/*
 * Draws the game's own pointer as an interface picture while the system cursor is hidden. Each
 * frame it first places the picture and its label beside the pointer, then picks the sprite from
 * the game's state. The system cursor comes back when the object is destroyed.
 */
#include "game/presentation/CursorToolTip.h"

#include "engine/Cursor.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Registry.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/campaign/ShopManager.h"
#include "game/deskday/GameManager.h"

namespace game {

CLAIMDESK_COMPONENT(CursorToolTip);

namespace {
// Runs during static initialisation, so the names are registered before any scene starts; their
// order must follow the values of SceneMode.
const bool kEnumNames = [] {
    engine::EnumNames::Register<SceneMode>({"Menu", "Game", "Shop", "Map"});
    return true;
}();
}  // namespace

void CursorToolTip::Describe(engine::Fields<CursorToolTip>& f) {
    using C = CursorToolTip;
    f.Field("Scene", &C::Scene)
        .Field("Sprites", &C::Sprites)
        .Field("Background", &C::Background)
        .Field("Child", &C::Child)
        .Field("Renderer", &C::Renderer);
}

void CursorToolTip::Start() {
    engine::Cursor::SetVisible(false);
    if (!Renderer) Renderer = GetComponent<engine::Image>();
    Place();
}

void CursorToolTip::OnDestroy() {
    engine::Cursor::SetVisible(true);
}

void CursorToolTip::Update() {
    Place();
    ChoosePicture();
}

// Gives the label's offset, negative when it must flip to the left. On a screen 1000 wide with a
// label of 200, a pointer at 600 gives 810, past 800, so the result is -240; at 590 the sum is
// just 800 and it stays at 0.
float CursorToolTip::LabelX(float pointerX, float backgroundWidth, float screenWidth) {
    return pointerX + 10 + backgroundWidth > 0.8f * screenWidth ? -40 - backgroundWidth : 0;
}

void CursorToolTip::Place() {
    auto* rt = GetComponent<engine::RectTransform>();
    auto* canvas = rt ? gameObject().GetComponentInParent<engine::Canvas>() : nullptr;
    if (!rt || !canvas) return;
    engine::Vec2 p = engine::Input::mousePosition();
    float scale = canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    // Screen pixels to the canvas: the picture's pivot sits 10 px right of and 20 px below the pointer.
    rt->anchoredPosition = canvas->FromScreen({p.x + 10, p.y + 20});
    if (Child && Background) {
        float bw = Background->rect().w;
        // The test is made in screen pixels, so the width is scaled and only the sign is used; the
        // offset below is in canvas units and takes the unscaled width.
        bool flip = LabelX(p.x, bw * scale, static_cast<float>(engine::Engine::ScreenWidth())) < 0;
        Child->anchoredPosition.x = flip ? -40 - bw : 0;
    }
}

// Picks 0 with empty hands or a stopped game, 1 while something is held and 2 while it is held
// with the primary button down. In the other scenes a running game leaves pick at -1 and the
// picture unchanged.
void CursorToolTip::ChoosePicture() {
    int pick = -1;
    if (engine::Time::timeScale == 0) {
        pick = 0;
    } else if (Scene == SceneMode::Game || Scene == SceneMode::Shop) {
        bool holding = false;
        if (Scene == SceneMode::Game && GameManager::Instance) {
            auto* gm = GameManager::Instance;
            holding = gm->SelectedItem || gm->SelectedNameTag || gm->SelectedTool;
        } else if (Scene == SceneMode::Shop && ShopManager::Instance) {
            holding = ShopManager::Instance->SelectedItem || ShopManager::Instance->SelectedTool;
        }
        pick = !holding ? 0 : engine::Input::GetMouseButton(0) ? 2 : 1;
    }
    if (pick < 0) return;
    picture_ = pick;
    // A short list or an empty slot keeps the sprite already shown.
    if (Renderer && pick < static_cast<int>(Sprites.size()) && Sprites[pick])
        Renderer->sprite = Sprites[pick];
}

}  // namespace game
