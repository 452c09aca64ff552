/*
 * Keeps the game manager's SelectedCollecter in step with the pointer. Update moves this object to
 * the pointer's world position, and the trigger callbacks set or clear the receiver as colliders
 * are entered and left. Entering a bag can also toggle it, but only while an item is being
 * carried.
 */
#include "game/visitors/HumanSelecter.h"

#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Pointer.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/ItemCollecter.h"
#include "game/tools/CollectionBag.h"

namespace game {

CLAIMDESK_COMPONENT(HumanSelecter);

namespace {
// An item under the pointer, or one being carried: a quick carry can leave the pointer a frame ahead
// of the item, just as it reaches the bag.
bool ItemUnderPointer(const GameManager& gm) {
    if (gm.SelectedItem) return true;
    const engine::GameObject* held = engine::Pointer::PressTarget(0);
    const Item* it = held ? held->GetComponent<Item>() : nullptr;
    return it && it->mouseDrag;
}
}  // namespace

void HumanSelecter::Update() {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Vec3 w = cam->ScreenToWorldPoint(engine::Input::mousePosition());
    // Only x and y follow the pointer; z stays at the object's own depth.
    transform().SetPosition({w.x, w.y, transform().position().z});
}

void HumanSelecter::OnTriggerEnter2D(engine::Collider2D* other) {
    GameManager* gm = GameManager::Instance;
    if (!gm || !other) return;
    engine::GameObject& go = other->gameObject();
    if (go.GetComponent<ItemCollecter>()) gm->SelectedCollecter = &go;
    if (auto* bag = go.GetComponent<CollectionBag>(); bag && !bag->Clicked && ItemUnderPointer(*gm))
        bag->OpenOrClose();
}

void HumanSelecter::OnTriggerExit2D(engine::Collider2D* other) {
    GameManager* gm = GameManager::Instance;
    if (!gm || !other) return;
    engine::GameObject& go = other->gameObject();
    // Receivers can overlap: if B is entered before A is left, B is already selected, and the late
    // exit from A fails this comparison instead of clearing B.
    if (go.GetComponent<ItemCollecter>() && gm->SelectedCollecter.get() == &go)
        gm->SelectedCollecter = nullptr;
}

}  // namespace game
