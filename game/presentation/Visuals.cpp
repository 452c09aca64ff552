/*
 * Small scene components, three of which copy state from another object again and again: ObjShadow
 * follows its owner's transform, BillboardFX the camera's angle and CanvasGroupInheritor the
 * canvas group above it. WorldSpaceOverlayUI and HopscotchButton do their work once, in Start. The
 * components share no state with each other.
 */
#include "game/presentation/Visuals.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"

namespace game {

CLAIMDESK_COMPONENT(ObjShadow);
CLAIMDESK_COMPONENT(BillboardFX);
CLAIMDESK_COMPONENT(WorldSpaceOverlayUI);
CLAIMDESK_COMPONENT(CanvasGroupInheritor);
CLAIMDESK_COMPONENT(HopscotchButton);

namespace {
// Initialising this constant is what registers the names; the value itself just gives the
// initialiser something to return.
const bool kEnumNames = [] {
    engine::EnumNames::Register<CompareFunction>(
        {"Disabled", "Never", "Less", "Equal", "LessEqual", "Greater", "NotEqual", "GreaterEqual", "Always"});
    return true;
}();
}  // namespace

void ObjShadow::Describe(engine::Fields<ObjShadow>& f) {
    f.Field("Owner", &ObjShadow::Owner).Field("AddingVector", &ObjShadow::AddingVector);
}

void ObjShadow::LateUpdate() {
    if (!Owner) return;
    engine::Transform& o = Owner->transform();
    transform().SetPosition(o.position() + AddingVector);
    transform().SetAngle(o.angle());
    engine::Vec2 s = o.lossyScale();
    engine::Transform* parent = transform().parent();
    engine::Vec2 ps = parent ? parent->lossyScale() : engine::Vec2{1, 1};
    // The parent's scale multiplies the local one, so it is divided out: owner 2 under parent 4
    // gives 0.5, which is 2 in the world. A parent scale of 0 cannot be divided by, and the
    // owner's scale is used as it is.
    transform().localScale = {ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, 1};
}

void ObjShadow::SetShadow(engine::GameObject* owner) {
    Owner = owner;
    auto* mine = GetComponent<engine::SpriteRenderer>();
    auto* theirs = owner ? owner->GetComponent<engine::SpriteRenderer>() : nullptr;
    // The look is copied only at this point. LateUpdate follows the transform alone, so a later
    // change of the owner's sprite needs another SetShadow.
    if (mine && theirs) {
        mine->sprite = theirs->sprite;
        mine->flipX = theirs->flipX;
        mine->flipY = theirs->flipY;
        mine->size = theirs->size;
    }
    // Moves the shadow into place at once instead of at the next update; with a null owner it
    // stays where it is.
    LateUpdate();
}

void BillboardFX::Describe(engine::Fields<BillboardFX>& f) {
    f.Field("mainCamera", &BillboardFX::mainCamera).Field("originalRotation", &BillboardFX::originalRotation);
}

void BillboardFX::Start() {
    // The starting angle becomes a fixed offset to the camera's: 10 with the camera at 30 gives
    // 40. Adding to this saved value each time keeps the angle from building up.
    originalRotation = transform().angle();
    if (!mainCamera && engine::Camera::main()) mainCamera = &engine::Camera::main()->gameObject();
}

void BillboardFX::LateUpdate() {
    if (mainCamera) transform().SetAngle(mainCamera->transform().angle() + originalRotation);
}

void WorldSpaceOverlayUI::Describe(engine::Fields<WorldSpaceOverlayUI>& f) {
    f.Field("desiredUIComparison", &WorldSpaceOverlayUI::desiredUIComparison)
        .Field("uiGraphicsToApplyTo", &WorldSpaceOverlayUI::uiGraphicsToApplyTo)
        .Field("uiTextsToApplyTo", &WorldSpaceOverlayUI::uiTextsToApplyTo);
}

void WorldSpaceOverlayUI::Start() {
    std::vector<engine::Graphic*> targets;
    for (auto& g : uiGraphicsToApplyTo)
        if (g) targets.push_back(g);
    for (auto& t : uiTextsToApplyTo)
        if (t) targets.push_back(t);
    // Falls back to every graphic below this object only when both lists are empty; a list holding
    // just null entries does not count as empty.
    if (uiGraphicsToApplyTo.empty() && uiTextsToApplyTo.empty())
        for (engine::Graphic* g : gameObject().GetComponentsInChildren<engine::Graphic>())
            targets.push_back(g);
    // Targets are only logged, by object and type name; nothing on them is changed.
    for (engine::Graphic* g : targets)
        engine::Log::Info("WorldSpaceOverlayUI: skipping target without material " + g->gameObject().name +
                          "." + g->TypeName());
}

void CanvasGroupInheritor::Describe(engine::Fields<CanvasGroupInheritor>& f) {
    f.Field("inheritAlpha", &CanvasGroupInheritor::inheritAlpha)
        .Field("inheritInteractable", &CanvasGroupInheritor::inheritInteractable)
        .Field("inheritBlocksRaycasts", &CanvasGroupInheritor::inheritBlocksRaycasts)
        .Field("myCanvasGroup", &CanvasGroupInheritor::myCanvasGroup);
}

void CanvasGroupInheritor::Update() {
    // Looked for again until found, so a group added later is picked up.
    if (!myCanvasGroup) myCanvasGroup = GetComponent<engine::CanvasGroup>();
    // The search starts at the parent, so this object's own group is not taken as its source.
    engine::Transform* parent = transform().parent();
    auto* above = parent ? parent->gameObject().GetComponentInParent<engine::CanvasGroup>() : nullptr;
    if (!myCanvasGroup || !above) return;
    if (inheritAlpha) myCanvasGroup->alpha = above->alpha;
    if (inheritInteractable) myCanvasGroup->interactable = above->interactable;
    if (inheritBlocksRaycasts) myCanvasGroup->blocksRaycasts = above->blocksRaycasts;
}

void HopscotchButton::Describe(engine::Fields<HopscotchButton>& f) {
    f.Method("OpenPage", &HopscotchButton::OpenPage);
}

void HopscotchButton::Start() {
    // Without a Button on the same object nothing is attached, and OpenPage stays reachable by the
    // name registered above.
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { OpenPage(); });
}

}  // namespace game
