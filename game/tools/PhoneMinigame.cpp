/*
 * Runs the flight on the phone. The first press makes the bird's body dynamic and sets IsPlaying,
 * the flag on the puzzle that lets the pipes slide and the bird take lifts. The bird's collisions
 * send a result to GameControl, which clears the flag and passes a win or a loss on after a delay.
 * The follower takes no part in the game and copies the place of its target.
 */
#include "game/tools/PhoneMinigame.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Time.h"

namespace game {

CLAIMDESK_COMPONENT(PhoneMinigame);
CLAIMDESK_COMPONENT(PhoneMinigameBird);
CLAIMDESK_COMPONENT(PhoneMinigamePipe);
CLAIMDESK_COMPONENT(PhoneMinigameFinish);
CLAIMDESK_COMPONENT(PhoneMinigameBarrier);
CLAIMDESK_COMPONENT(PhonePositioner);

// --- the game ---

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
    // The decided_ test keeps a press during the result delay from starting a second flight, since
    // IsPlaying is false again by then.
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
    // This stops the pipes and the lifts, but the bird's body stays dynamic and goes on moving.
    IsPlaying = false;
    if (Phone)
        if (auto* a = Phone->GetComponent<engine::Animator>())
            a->Play(result == 1 ? "Phone Win" : "Phone Lose");
    // The one second wait leaves the animation on show before the puzzle is settled.
    if (result == 1)
        Invoke(&Minigame::Win, 1.0f);
    else
        Invoke(&Minigame::Lose, 1.0f);
}

// --- the bird ---

void PhoneMinigameBird::Describe(engine::Fields<PhoneMinigameBird>& f) {
    f.Field("Manager", &PhoneMinigameBird::Manager);
}

void PhoneMinigameBird::Start() {
    if (!Manager) Manager = gameObject().GetComponentInParent<PhoneMinigame>();
}

void PhoneMinigameBird::Update() {
    auto* body = GetComponent<engine::Rigidbody2D>();
    if (Manager && Manager->IsPlaying && body && engine::Input::GetMouseButtonDown(0)) {
        // The lift replaces the vertical speed instead of adding to it, so a bird falling at 5
        // climbs at 9, not at 4.
        body->SetVelocity({body->velocity().x, kLift});
        if (auto* src = GetComponent<engine::AudioSource>()) src->Play();
    }
    const float vy = body ? body->velocity().y : 0;
    transform().SetAngle(vy > 0 ? 30.0f : -10.0f);
}

void PhoneMinigameBird::OnCollisionEnter2D(const engine::Collision2D& c) {
    if (!Manager || !c.gameObject) return;
    // The goal is looked for on the parents too, so a hit on one of its child colliders wins,
    // while a barrier must sit on the struck object itself. The goal is tested first and wins if
    // both match.
    if (c.gameObject->GetComponentInParent<PhoneMinigameFinish>())
        Manager->GameControl(1);
    else if (c.gameObject->GetComponent<PhoneMinigameBarrier>())
        Manager->GameControl(0);
}

// --- pipes and the goal ---

void PhoneMinigamePipe::Describe(engine::Fields<PhoneMinigamePipe>& f) {
    f.Field("Manager", &PhoneMinigamePipe::Manager)
        .Field("ScreenHalfWidth", &PhoneMinigamePipe::ScreenHalfWidth);
}

void PhoneMinigamePipe::Start() {
    if (!Manager) Manager = gameObject().GetComponentInParent<PhoneMinigame>();
    if (randomHeight_) transform().localPosition.y += engine::Random::Range(-kRange, kRange);
    // Sliding once here hides pipes that begin off the screen before the flight has started.
    Slide();
}

void PhoneMinigamePipe::Update() {
    if (Manager && Manager->IsPlaying) transform().localPosition.x -= kSpeed * engine::Time::deltaTime;
    Slide();
}

// No mask on the phone's screen: what has not come onto it yet, or has left it, is not drawn.
void PhoneMinigamePipe::Slide() {
    if (ScreenHalfWidth <= 0 || !Manager) return;
    // The pipe's own position decides for all its renderers at once: with a half width of 2, a
    // pipe 2.1 away is hidden whole.
    const float dx = transform().position().x - Manager->transform().position().x;
    const bool shown = std::fabs(dx) <= ScreenHalfWidth;
    for (auto* r : gameObject().GetComponentsInChildren<engine::Renderer2D>(true)) r->SetEnabled(shown);
}

void PhoneMinigameFinish::Describe(engine::Fields<PhoneMinigameFinish>& f) {
    f.Base<PhoneMinigamePipe>();
}

void PhoneMinigameFinish::Start() {
    // Must come before the base Start, which reads the flag; the goal keeps its placed height.
    randomHeight_ = false;
    PhoneMinigamePipe::Start();
}

// --- the follower ---

void PhonePositioner::Describe(engine::Fields<PhonePositioner>& f) {
    f.Field("target", &PhonePositioner::target);
}

void PhonePositioner::Start() {
    transform().SetParent(nullptr, true);
}

void PhonePositioner::Update() {
    // Detached, it would outlive the puzzle that owned its target.
    if (!target) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    const engine::Vec3 t = target->transform().position();
    transform().SetPosition({t.x, t.y, transform().position().z});
    transform().SetAngle(target->transform().angle());
}

}  // namespace game
