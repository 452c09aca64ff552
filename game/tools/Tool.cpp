/*
 * Gives a tool its shadow and tells the right manager which tool is hovered or carried. InShop
 * picks the side: exhibits report to the shop manager and have no shadow made, desk tools report
 * to the game manager. Both managers hold references to this object, so leaving, releasing and
 * destruction clear them, but only where they still point at this tool.
 */
#include "game/tools/Tool.h"

#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "game/campaign/ShopManager.h"
#include "game/content/Configurator.h"
#include "game/content/ContentRecords.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"

namespace game {

CLAIMDESK_COMPONENT(Tool);

namespace {
// The text applier writes the tool record's price, name and description into the tool.
const bool kWriter = [] {
    // Runs during static initialisation, so the writer is registered without anyone calling it;
    // kWriter exists only to trigger that. Objects without a Tool are left untouched.
    Writers().Tool = [](engine::GameObject& go, const ToolConfig& r, const std::string& name,
                        const std::string& description) {
        if (auto* t = go.GetComponent<Tool>()) {
            t->ToolValue = static_cast<float>(r.Cost);
            t->ToolName = name;
            t->ToolDescription = description;
        }
    };
    return true;
}();
}  // namespace

void Tool::Describe(engine::Fields<Tool>& f) {
    using T = Tool;
    // The movement base's fields are included. Shadow is not listed, because Start creates it at
    // run time.
    f.Base<DeskMovement>()
        .Field("Ability", &T::Ability)
        .Field("ToolId", &T::ToolId)
        .Field("ToolName", &T::ToolName)
        .Field("ToolDescription", &T::ToolDescription)
        .Field("ToolValue", &T::ToolValue)
        .Field("OldVersion", &T::OldVersion)
        .Field("WaitDay", &T::WaitDay)
        .Field("ShadowObject", &T::ShadowObject)
        .Field("Buyed", &T::Buyed)
        .Field("InShop", &T::InShop);
}

void Tool::Start() {
    renderer_ = GetComponent<engine::SpriteRenderer>();
    // The check on Shadow keeps a second Start from making another one and losing track of the
    // first.
    if (InShop || !ShadowObject || Shadow) return;
    Shadow = ShadowObject->Instantiate(transform().position(), transform().angle());
    shadowRenderer_ = Shadow->GetComponent<engine::SpriteRenderer>();
    // Placed right away, so the shadow has the tool's picture, size and offset before the first
    // LateUpdate.
    PlaceShadow();
}

// The shadow is the tool's own picture, darkened, just below and behind it; farther while lifted.
void Tool::PlaceShadow() {
    engine::GameObject* s = Shadow.get();
    if (!s) return;
    const engine::Vec3 p = transform().position();
    const engine::Vec2 sc = transform().lossyScale();
    const engine::Vec2 off = mouseDrag ? Item::kShadowLifted : Item::kShadowRest;
    // A larger z lies farther back, so the extra 0.05 puts the shadow behind its tool.
    s->transform().SetPosition({p.x + off.x, p.y + off.y, p.z + 0.05f});
    s->transform().SetAngle(transform().angle());
    // The tool's world scale goes into the shadow's local scale, which matches as long as the
    // shadow has no scaled parent. A tool scaled 2 under a parent scaled 0.5 gives a shadow of 1.
    s->transform().localScale = {sc.x, sc.y, 1};
    engine::SpriteRenderer* r = shadowRenderer_.get();
    if (const engine::SpriteRenderer* mine = renderer_.get(); r && mine) {
        // Copied on every call, so a tool that changes its picture or size needs no extra call to
        // update the shadow.
        r->sprite = mine->sprite;
        r->size = mine->size;
    }
}

void Tool::LateUpdate() {
    PlaceShadow();
}

void Tool::OnDestroy() {
    // The shadow is an object of its own, so it has to be destroyed along with the tool or it
    // would stay on the desk.
    if (engine::GameObject* s = Shadow.get()) engine::GameObject::Destroy(s);
    if (GameManager* gm = GameManager::Instance) {
        // Compared first, so destroying one tool does not drop the selection of another.
        if (gm->SelectedTool.get() == &gameObject()) gm->SelectedTool = nullptr;
        if (gm->HandingTool.get() == &gameObject()) gm->HandingTool = nullptr;
    }
    if (ShopManager* shop = ShopManager::Instance) {
        if (shop->SelectedTool.get() == &gameObject()) shop->SelectedTool = nullptr;
        if (shop->HandingTool.get() == &gameObject()) shop->HandingTool = nullptr;
    }
}

// ---- pointer ----
// Shop exhibits answer to the shop's own selection; on the desk the game manager's selection drives
// the tooltip.

void Tool::OnPointerEnter(const engine::PointerEventData&) {
    if (InShop) {
        if (ShopManager* shop = ShopManager::Instance) shop->SelectedTool = &gameObject();
    } else if (GameManager* gm = GameManager::Instance) {
        gm->SelectedTool = &gameObject();
    }
}

void Tool::OnPointerExit(const engine::PointerEventData&) {
    // Both managers are checked whatever InShop says, so a tool whose InShop changed while hovered
    // leaves no selection behind. The comparison also protects a neighbour that was entered before
    // this exit arrived.
    if (GameManager* gm = GameManager::Instance; gm && gm->SelectedTool.get() == &gameObject())
        gm->SelectedTool = nullptr;
    if (ShopManager* shop = ShopManager::Instance; shop && shop->SelectedTool.get() == &gameObject())
        shop->SelectedTool = nullptr;
}

void Tool::OnDrag(const engine::PointerEventData& e) {
    // The base handles the movement first; the checks below only decide whether the tool also
    // counts as being carried.
    DeskMovement::OnDrag(e);
    if (e.button != 0 || engine::Time::timeScale == 0 || willDelete) return;
    if (InShop) {
        // Carried across the shelves it must not fall or push the other exhibits.
        if (auto* b = body()) {
            // Repeated on each drag event, so speed gained between two events does not build up
            // while the exhibit is held.
            b->gravityScale = 0;
            b->SetVelocity({0, 0});
        }
        if (col) col->SetTrigger(true);
        if (ShopManager* shop = ShopManager::Instance) shop->HandingTool = &gameObject();
    } else if (GameManager* gm = GameManager::Instance) {
        gm->HandingTool = &gameObject();
    }
}

// Undoes what OnDrag set up. Gravity returns to 1 and the collider becomes solid again, whatever
// they were before the drag, and the carried reference is cleared only if it is still this tool.
void Tool::OnReleased() {
    if (InShop) {
        if (auto* b = body()) b->gravityScale = 1;
        if (col) col->SetTrigger(false);
        if (ShopManager* shop = ShopManager::Instance; shop && shop->HandingTool.get() == &gameObject())
            shop->HandingTool = nullptr;
    } else if (GameManager* gm = GameManager::Instance; gm && gm->HandingTool.get() == &gameObject()) {
        gm->HandingTool = nullptr;
    }
}

void Tool::OnTriggerEnter2D(engine::Collider2D* other) {
    // An exhibit dropped off the shelves goes back to its own place.
    if (InShop && !Buyed && other && other->gameObject().CompareTag("Space"))
        transform().localPosition = {0, 0, -5};
}

}  // namespace game
