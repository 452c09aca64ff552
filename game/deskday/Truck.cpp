#include "game/deskday/Truck.h"

#include "engine/Animator.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "game/deskday/DeskMovement.h"
#include "game/deskday/Incoming.h"
#include "game/deskday/Item.h"

namespace game {

CLAIMDESK_COMPONENT(Truck);

void Truck::Describe(engine::Fields<Truck>& f) {
    f.Field("Tutorial", &Truck::Tutorial).Field("Id", &Truck::Id).Method("Arrived", &Truck::Arrived);
}

void Truck::Start() {
    if (!Tutorial) return;
    if (auto* a = GetComponent<engine::Animator>()) a->Play("Truck" + std::to_string(Id));
}

void Truck::StartMove(int id, engine::GameObject* load) {
    Id = id;
    if (load) {
        // The routes are drawn relative to the drop point, so the truck starts its route from there
        // and the load waits on its back, behind whatever already lies on the belt.
        engine::Vec3 at = load->transform().position();
        loadDepth_ = at.z;
        transform().SetPosition({at.x, at.y, at.z + 0.5f});
        load->transform().SetParent(&transform(), false);
        load->transform().localPosition = {0, 0, 0};
        load->transform().localAngle = 0;
        // A riding item touches nothing, but the pointer still finds it: a quick grab takes it
        // off the truck. Without the riding layer it is simply out of play until it is dropped.
        if (int riding = engine::Layers::NameToLayer("Riding"); riding >= 0) {
            loadLayer_ = load->layer;
            load->layer = riding;
        } else if (auto* b = load->GetComponent<engine::Rigidbody2D>()) {
            b->simulated = false;
        }
        load_ = load;
    }
    if (auto* a = GetComponent<engine::Animator>()) a->Play("Truck" + std::to_string(id));
}

engine::GameObject* Truck::FindLoad() const {
    // The load handed over by StartMove; a truck placed with its load (tutorial) carries it as the
    // first child that moves on the desk.
    engine::GameObject* load = load_.get();
    for (int i = 0; !load && i < transform().childCount(); ++i)
        if (engine::GameObject* c = transform().GetChild(i); c->GetComponent<DeskMovement>()) load = c;
    return load;
}

Truck* Truck::Carrying(const engine::GameObject& load) {
    engine::Transform* p = load.transform().parent();
    Truck* t = p ? p->gameObject().GetComponent<Truck>() : nullptr;
    return t && !t->arrived_ && t->FindLoad() == &load ? t : nullptr;
}

void Truck::Release() {
    engine::GameObject* load = FindLoad();
    if (!Detach()) return;
    // Taken in hand before the belt: it counts as off the belt (the desk's own rule for anything
    // that leaves it); let go over the belt, the belt's contact lists it again.
    if (Incoming::Instance)
        if (auto* item = load->GetComponent<Item>()) Incoming::Instance->TakeOff(item);
}

bool Truck::Detach() {
    engine::GameObject* load = FindLoad();
    if (!load || load->transform().parent() != &transform()) return false;
    if (!load_) loadDepth_ = load->transform().position().z;
    load->transform().SetParent(nullptr, true);
    engine::Vec3 p = load->transform().position();
    load->transform().SetPosition({p.x, p.y, loadDepth_});
    if (loadLayer_ >= 0) load->layer = loadLayer_;
    loadLayer_ = -1;
    if (auto* b = load->GetComponent<engine::Rigidbody2D>()) {
        b->simulated = true;
        b->SetVelocity({0, 0});
        b->SetAngularVelocity(0);
    }
    load_ = nullptr;
    return true;
}

void Truck::Arrived() {
    if (arrived_) return;
    arrived_ = true;
    Detach();
    engine::GameObject::Destroy(&gameObject(), kLeaveSeconds);
}

}  // namespace game
