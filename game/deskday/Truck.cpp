#include "game/deskday/Truck.h"

#include "engine/Animator.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "game/deskday/DeskMovement.h"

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
        // Riding items are out of play: no contacts, no picking from the truck.
        if (auto* b = load->GetComponent<engine::Rigidbody2D>()) b->simulated = false;
        load_ = load;
    }
    if (auto* a = GetComponent<engine::Animator>()) a->Play("Truck" + std::to_string(id));
}

void Truck::Arrived() {
    if (arrived_) return;
    arrived_ = true;
    // The load handed over by StartMove; a truck placed with its load (tutorial) carries it as the
    // first child that moves on the desk.
    engine::GameObject* load = load_.get();
    for (int i = 0; !load && i < transform().childCount(); ++i)
        if (engine::GameObject* c = transform().GetChild(i); c->GetComponent<DeskMovement>()) load = c;
    if (load && !load_) loadDepth_ = load->transform().position().z;
    if (load && load->transform().parent() == &transform()) {
        load->transform().SetParent(nullptr, true);
        engine::Vec3 p = load->transform().position();
        load->transform().SetPosition({p.x, p.y, loadDepth_});
        if (auto* b = load->GetComponent<engine::Rigidbody2D>()) {
            b->simulated = true;
            b->SetVelocity({0, 0});
            b->SetAngularVelocity(0);
        }
    }
    load_ = nullptr;
    engine::GameObject::Destroy(&gameObject(), kLeaveSeconds);
}

}  // namespace game
