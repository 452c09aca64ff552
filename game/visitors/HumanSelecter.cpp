#include "game/visitors/HumanSelecter.h"

#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/ItemCollecter.h"

namespace game {

CLAIMDESK_COMPONENT(HumanSelecter);

namespace {
// The collection bag lives with the sorting fixtures; it is reached by its type name and fields.
engine::Behaviour* CollectionBagOn(engine::GameObject& go) {
    for (const auto& c : go.components())
        if (c->TypeName() == "CollectionBag") return c.get();
    return nullptr;
}

bool BagClicked(const engine::Behaviour& bag) {
    const engine::ComponentType* t = bag.type();
    const engine::FieldInfo* f = t && t->info ? t->info->FindField("Clicked") : nullptr;
    if (!f) return false;
    engine::Json j = f->write(t->ccast(&bag));
    return j.is_boolean() && j.get<bool>();
}
}  // namespace

void HumanSelecter::Update() {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Vec3 w = cam->ScreenToWorldPoint(engine::Input::mousePosition());
    transform().SetPosition({w.x, w.y, transform().position().z});
}

void HumanSelecter::OnTriggerEnter2D(engine::Collider2D* other) {
    GameManager* gm = GameManager::Instance;
    if (!gm || !other) return;
    engine::GameObject& go = other->gameObject();
    if (go.GetComponent<ItemCollecter>()) gm->SelectedCollecter = &go;
    if (engine::Behaviour* bag = CollectionBagOn(go); bag && !BagClicked(*bag) && gm->SelectedItem)
        go.SendMessage("OpenOrClose");
}

void HumanSelecter::OnTriggerExit2D(engine::Collider2D* other) {
    GameManager* gm = GameManager::Instance;
    if (!gm || !other) return;
    engine::GameObject& go = other->gameObject();
    if (go.GetComponent<ItemCollecter>() && gm->SelectedCollecter.get() == &go) gm->SelectedCollecter = nullptr;
}

}  // namespace game
