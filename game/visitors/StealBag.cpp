/*
 * Sells a desk item dropped into an open bag, or ends the game if a customer is present. A click
 * flips clicked, and the repeating Animate turns that into state, which the animator shows and
 * TryTake requires. TryTake pays or calls GameOver, deletes the item and raises stealAmount; the
 * next Animate sees that count, forces the bag shut and schedules Close, which deactivates it.
 */
#include "game/visitors/StealBag.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/PrintManager.h"
#include "game/persistence/NumberFormat.h"

namespace game {

CLAIMDESK_COMPONENT(StealBag);

void StealBag::Describe(engine::Fields<StealBag>& f) {
    using S = StealBag;
    f.Field("stealAmount", &S::stealAmount)
        .Field("state", &S::state)
        .Field("mouseOnBag", &S::mouseOnBag)
        .Field("clicked", &S::clicked)
        .Field("forceClose", &S::forceClose)
        .Method("Animate", &S::Animate)
        .Method("Close", &S::Close);
}

void StealBag::Start() {
    animator = GetComponent<engine::Animator>();
    audioSource = GetComponent<engine::AudioSource>();
    // The first run is immediate, then one every 0.1 s, so a click can take up to that long to
    // open or close the bag.
    InvokeRepeating(&StealBag::Animate, 0, 0.1f);
}

void StealBag::OnEnable() {
    // Close leaves forceClose set, and without this reset a bag shown again could not open.
    forceClose = false;
}

void StealBag::Update() {
    engine::Vec3& s = transform().localScale;
    const float dt = engine::Time::deltaTime;
    const bool closedClip = animator && animator->GetCurrentClipName() == "BagClose";
    // A closed bag under the pointer grows by one unit of scale per second, so going from 1 to 1.2
    // takes about 0.2 s. It shrinks back at the same rate once it opens or the pointer leaves.
    if (closedClip && mouseOnBag && s.x < 1.2f) {
        s.x += dt;
        s.y += dt;
    } else if ((state > 0 || !mouseOnBag) && s.x > 1) {
        s.x -= dt;
        s.y -= dt;
    }
}

void StealBag::OnPointerDown(const engine::PointerEventData&) {
    clicked = !clicked;
}
void StealBag::OnPointerEnter(const engine::PointerEventData&) {
    mouseOnBag = true;
}
void StealBag::OnPointerExit(const engine::PointerEventData&) {
    mouseOnBag = false;
}

void StealBag::Animate() {
    state = forceClose ? 0 : (clicked ? 1 : 0);
    if (animator) animator->SetInteger("State", state);
    if (stealAmount > 0) {
        // Zeroed before the nested Animate call, which would otherwise recurse without end.
        stealAmount = 0;
        forceClose = true;
        Animate();  // shows the bag closed now
        // The half second leaves the closing animation time to show before the object is switched
        // off.
        Invoke(&StealBag::Close, 0.5f);
    }
}

void StealBag::Close() {
    gameObject().SetActive(false);
}

void StealBag::OnTriggerEnter2D(engine::Collider2D* other) {
    TryTake(other);
}
// A drop onto the bag while the item already overlaps it gets no new enter.
void StealBag::OnTriggerStay2D(engine::Collider2D* other) {
    TryTake(other);
}

void StealBag::TryTake(engine::Collider2D* other) {
    // Tests state, not clicked, so the bag takes items only after a tick has opened it.
    if (state != 1 || forceClose) return;
    auto* item = other->gameObject().GetComponent<Item>();
    // Both triggers can report the same item many times; willDelete and getHumanOnce let it be
    // taken only once.
    if (!item || !item->Handed || item->willDelete || item->getHumanOnce) return;
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    item->getHumanOnce = true;  // no customer takes it as well
    const engine::Vec3 p = transform().position();
    PrintManager* pm = PrintManager::Instance;
    if (gm->IsHuman) {
        if (pm)
            pm->Print("-$" + FormatRoundTrip(gm->Money), 2, {p.x + 1, p.y, -7}, PrintManager::kLoss, 2, 20,
                      true);
        gm->GameOver(kCaughtReason);
    } else {
        // A hundredth of the item's value, scaled by the multiplier, with the fraction dropped
        // when booked: 250 at 1.5 gives 3.75 and adds 3.
        const float v = item->ItemValue / 100 * gm->MoneyMultiplier;
        if (pm) pm->Print("$" + FormatRoundTrip(v), 2, {p.x + 1, p.y, -7}, PrintManager::kGain, 2, 20, true);
        gm->Money += std::trunc(v);
    }
    item->StartDelete({p.x, p.y, 0});
    if (audioSource && audioSource->clip) audioSource->Play();
    // Without this the bag would count as clicked open again when it is next enabled.
    clicked = false;
    ++stealAmount;
}

}  // namespace game
