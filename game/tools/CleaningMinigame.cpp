/*
 * Runs the scrubbing puzzle from picture choice to win. Start shows one picture, dressed in the
 * sprite of the item the host holds, and uncovers some of its dirt spots. Each DirtCleaned
 * recounts the spots still showing, and at zero FinishControl plays the ending and reports the win
 * to the host once.
 */
#include "game/tools/CleaningMinigame.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "game/tools/CleaningMinigameDirt.h"
#include "game/tools/CleaningMinigameTrigger.h"
#include "game/tools/MinigameManager.h"

namespace game {

CLAIMDESK_COMPONENT(CleaningMinigame);

void CleaningMinigame::Describe(engine::Fields<CleaningMinigame>& f) {
    using C = CleaningMinigame;
    f.Base<Minigame>()
        .Field("Items", &C::Items)
        .Field("Sponge", &C::Sponge)
        .Field("Shine", &C::Shine)
        .Method("FinishControl", &C::FinishControl);
}

void CleaningMinigame::Start() {
    if (Shine) Shine->SetActive(false);
    // Without a picture picture_ stays null, and SpotsLeft then answers 0.
    if (!Items || Items->transform().childCount() == 0) return;
    for (engine::GameObject* pic : Items->transform().children()) {
        pic->SetActive(false);
        for (engine::GameObject* spot : pic->transform().children()) spot->SetActive(false);
    }
    const MinigameManager* host = MinigameManager::Instance;
    const CleaningMinigameTrigger* item = host ? host->CleaningItem.get() : nullptr;
    // An Id with no picture falls back to the first one rather than leaving the panel empty.
    int id = item ? item->Id : 0;
    if (id < 0 || id >= Items->transform().childCount()) id = 0;
    engine::GameObject* pic = Items->transform().GetChild(id);
    picture_ = pic;
    pic->SetActive(true);
    // The picture takes the item's own sprite when both have a renderer; otherwise it keeps its
    // authored one.
    if (item) {
        const auto* own = item->GetComponent<engine::SpriteRenderer>();
        auto* shown = pic->GetComponent<engine::SpriteRenderer>();
        if (own && shown && own->sprite) shown->sprite = own->sprite;
    }
    const int spots = pic->transform().childCount();
    // Draws with repeats, so the amount of dirt varies: with 4 spots, draws of 2, 0, 2, 1 uncover
    // three. At least one spot shows whenever the picture has any.
    for (int i = 0; i < spots; ++i)
        pic->transform().GetChild(engine::Random::Range(0, spots))->SetActive(true);
}

// Hidden spots count as scrubbed, so a spot must be hidden before DirtCleaned is called, or the
// last one would still be counted.
int CleaningMinigame::SpotsLeft() const {
    if (!picture_) return 0;
    int n = 0;
    for (engine::GameObject* spot : picture_->transform().children())
        if (spot->activeSelf() && spot->GetComponent<CleaningMinigameDirt>()) ++n;
    return n;
}

void CleaningMinigame::DirtCleaned() {
    if (!finished_ && SpotsLeft() == 0) FinishControl();
}

void CleaningMinigame::FinishControl() {
    // Also reachable by name through Describe, so the guard keeps the win from being reported
    // twice.
    if (finished_) return;
    finished_ = true;
    if (Items)
        if (auto* a = Items->GetComponent<engine::Animator>()) a->Play("Cleaning Finish");
    if (Sponge) Sponge->SetActive(false);
    if (Shine) Shine->SetActive(true);
    Win();
}

}  // namespace game
