/*
 * Moves a pipe left while the puzzle's IsPlaying is set and shows it only near the puzzle's
 * centre. Start and Update both end in Slide, so a pipe that starts off the screen is hidden
 * before the flight begins.
 */
#include "game/tools/PhoneMinigamePipe.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "game/tools/PhoneMinigame.h"

namespace game {

CLAIMDESK_COMPONENT(PhoneMinigamePipe);

void PhoneMinigamePipe::Describe(engine::Fields<PhoneMinigamePipe>& f) {
    f.Field("Manager", &PhoneMinigamePipe::Manager)
        .Field("ScreenHalfWidth", &PhoneMinigamePipe::ScreenHalfWidth);
}

void PhoneMinigamePipe::Start() {
    if (!Manager) Manager = gameObject().GetComponentInParent<PhoneMinigame>();
    if (randomHeight_) transform().localPosition.y += engine::Random::Range(-kRange, kRange);
    Slide();
}

void PhoneMinigamePipe::Update() {
    if (Manager && Manager->IsPlaying) transform().localPosition.x -= kSpeed * engine::Time::deltaTime;
    Slide();
}

// No mask on the phone's screen: what has not come onto it yet, or has left it, is not drawn.
void PhoneMinigamePipe::Slide() {
    if (ScreenHalfWidth <= 0 || !Manager) return;
    const float dx = transform().position().x - Manager->transform().position().x;
    // Measured in world units from the pipe's own origin, not its edges: with a half width of 2, a
    // pipe 1.9 away shows and one 2.1 away does not.
    const bool shown = std::fabs(dx) <= ScreenHalfWidth;
    for (auto* r : gameObject().GetComponentsInChildren<engine::Renderer2D>(true)) r->SetEnabled(shown);
}

}  // namespace game
