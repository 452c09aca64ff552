/*
 * Removes one spot and tells the puzzle, ignoring spots already hidden.
 */
#include "game/tools/CleaningMinigameDirt.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "game/tools/CleaningMinigame.h"

namespace game {

CLAIMDESK_COMPONENT(CleaningMinigameDirt);

void CleaningMinigameDirt::Describe(engine::Fields<CleaningMinigameDirt>& f) {
    f.Field("Bubble", &CleaningMinigameDirt::Bubble).Method("Scrub", &CleaningMinigameDirt::Scrub);
}

void CleaningMinigameDirt::Scrub() {
    if (!gameObject().activeInHierarchy()) return;
    if (Bubble) {
        engine::Transform* parent = transform().parent();
        // Placed under the spot's parent, because a child of the spot would vanish with it on the
        // next step.
        engine::GameObject* b = Bubble->Instantiate(transform().position(), 0, parent);
        engine::GameObject::Destroy(b, 1.0f);
    }
    gameObject().SetActive(false);
    // Called after hiding, since SpotsLeft counts active spots and would still include this one.
    if (auto* puzzle = gameObject().GetComponentInParent<CleaningMinigame>()) puzzle->DirtCleaned();
}

}  // namespace game
