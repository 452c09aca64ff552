/*
 * Lifts the bird on a press, tilts it by its vertical speed and reports goal or barrier contacts
 * to the puzzle's GameControl. Presses count only while the puzzle's IsPlaying is set.
 */
#include "game/tools/PhoneMinigameBird.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "game/tools/PhoneMinigame.h"
#include "game/tools/PhoneMinigameBarrier.h"
#include "game/tools/PhoneMinigameFinish.h"

namespace game {

CLAIMDESK_COMPONENT(PhoneMinigameBird);

void PhoneMinigameBird::Describe(engine::Fields<PhoneMinigameBird>& f) {
    f.Field("Manager", &PhoneMinigameBird::Manager);
}

void PhoneMinigameBird::Start() {
    if (!Manager) Manager = gameObject().GetComponentInParent<PhoneMinigame>();
}

void PhoneMinigameBird::Update() {
    auto* body = GetComponent<engine::Rigidbody2D>();
    if (Manager && Manager->IsPlaying && body && engine::Input::GetMouseButtonDown(0)) {
        // Replaces the vertical speed instead of adding to it, so quick presses do not stack: from
        // -5 or from 3, the bird goes on at 9.
        body->SetVelocity({body->velocity().x, kLift});
        if (auto* src = GetComponent<engine::AudioSource>()) src->Play();
    }
    const float vy = body ? body->velocity().y : 0;
    transform().SetAngle(vy > 0 ? 30.0f : -10.0f);
}

void PhoneMinigameBird::OnCollisionEnter2D(const engine::Collision2D& c) {
    if (!Manager || !c.gameObject) return;
    // The goal is looked for up through the parents too, a barrier only on the touched object
    // itself.
    if (c.gameObject->GetComponentInParent<PhoneMinigameFinish>())
        Manager->GameControl(1);
    else if (c.gameObject->GetComponent<PhoneMinigameBarrier>())
        Manager->GameControl(0);
}

}  // namespace game
