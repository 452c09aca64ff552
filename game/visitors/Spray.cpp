/*
 * Turns the can being carried into a visible cloud, a hiss and an effect on whoever the nozzle
 * touches. Update copies the carried state to the cloud and the sound, while the trigger callbacks
 * look up the visitor type on the other object. Trouble and Human get one PepperSpray call on
 * contact; a Thief instead has his IsSpray flag held on, and his own Update turns that into lost
 * health.
 */
#include "game/visitors/Spray.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "game/deskday/DeskMovement.h"
#include "game/visitors/Human.h"
#include "game/visitors/Thief.h"
#include "game/visitors/Trouble.h"

namespace game {

CLAIMDESK_COMPONENT(Spray);

void Spray::Describe(engine::Fields<Spray>& f) {
    f.Field("SprayAnimator", &Spray::SprayAnimator)
        .Field("working", &Spray::working)
        .Field("sound", &Spray::sound);
}

void Spray::Awake() {
    Instance = this;
    if (!sound) sound = GetComponent<engine::AudioSource>();
}

// A newer spray may already have taken over Instance, and destroying an older one must not clear
// it.
void Spray::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Looked up on the parent at each call, so a nozzle without a parent, or under one without a
// DeskMovement, counts as not carried.
DeskMovement* Spray::Can() const {
    engine::Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<DeskMovement>() : nullptr;
}

bool Spray::Dragged() const {
    const DeskMovement* can = Can();
    return can && can->mouseDrag;
}

void Spray::Update() {
    transform().localPosition = {0, 0, 1};
    const bool on = Dragged();
    if (SprayAnimator) SprayAnimator->SetActive(on);
    if (!sound) return;
    if (on && !sound->isPlaying()) sound->Play();
    // The hiss stops with the cloud.
    if (!on && sound->isPlaying()) sound->Stop();
}

void Spray::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!Dragged()) return;
    // Set first: a sprayed visitor switches his shape off at once, and that exit must win.
    working = true;
    engine::GameObject& go = other->gameObject();
    if (auto* t = go.GetComponent<Trouble>())
        t->PepperSpray();
    else if (auto* h = go.GetComponent<Human>())
        h->PepperSpray();
}

// Handled here rather than on entry, so picking up the can while it already overlaps a thief still
// starts the draining.
void Spray::OnTriggerStay2D(engine::Collider2D* other) {
    if (!Dragged()) return;
    if (auto* t = other->gameObject().GetComponent<Thief>()) {
        t->IsSpray = true;
        working = true;
    }
}

void Spray::OnTriggerExit2D(engine::Collider2D* other) {
    engine::GameObject& go = other->gameObject();
    if (auto* t = go.GetComponent<Thief>()) {
        t->IsSpray = false;
        working = false;
    } else if (go.GetComponent<Trouble>() || go.GetComponent<Human>()) {
        working = false;
    }
}

}  // namespace game
