/*
 * Runs one round of the phone flight. The first press releases the bird and sets IsPlaying, which
 * the bird and the pipes read each frame. A contact found by the bird comes back through
 * GameControl, which ends the flight, plays the result's animation and calls Win or Lose after a
 * delay.
 */
#include "game/tools/PhoneMinigame.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(PhoneMinigame);

void PhoneMinigame::Describe(engine::Fields<PhoneMinigame>& f) {
    using P = PhoneMinigame;
    f.Base<Minigame>()
        .Field("Phone", &P::Phone)
        .Field("Bird", &P::Bird)
        .Field("Mark", &P::Mark)
        .Field("IsPlaying", &P::IsPlaying)
        .Field("playOnce", &P::playOnce)
        .Method("GameControl", &P::GameControl);
}

void PhoneMinigame::Update() {
    // GameControl clears IsPlaying, so without decided_ a press while the result shows would start
    // the flight again.
    if (playOnce || IsPlaying || decided_) return;
    if (!engine::Input::GetMouseButtonDown(0)) return;
    if (Bird)
        if (auto* body = Bird->GetComponent<engine::Rigidbody2D>())
            body->bodyType = engine::RigidbodyType2D::Dynamic;
    if (Mark) Mark->SetActive(false);
    IsPlaying = true;
}

void PhoneMinigame::GameControl(int result) {
    // The bird may touch a second barrier while the result shows; the first contact decides.
    if (decided_) return;
    decided_ = true;
    IsPlaying = false;
    if (Phone)
        if (auto* a = Phone->GetComponent<engine::Animator>())
            a->Play(result == 1 ? "Phone Win" : "Phone Lose");
    if (result == 1)
        Invoke(&Minigame::Win, 1.0f);
    else
        Invoke(&Minigame::Lose, 1.0f);
}

}  // namespace game
