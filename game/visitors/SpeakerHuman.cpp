/*
 * Steps a visitor through its lines and out of the scene. Arrived shows the bubble with the first
 * line, each DialogueButton call moves order on by one, and the call after the last line hides the
 * bubble and starts the exit. Leaved ends the visit by starting the timer, outside the tutorial,
 * and deactivating the object.
 */
#include "game/visitors/SpeakerHuman.h"

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Registry.h"
#include "game/content/Configurator.h"
#include "game/deskday/GameManager.h"

namespace game {

CLAIMDESK_COMPONENT(SpeakerHuman);

void SpeakerHuman::Describe(engine::Fields<SpeakerHuman>& f) {
    using S = SpeakerHuman;
    f.Field("TextBox", &S::TextBox)
        .Field("Dialogues", &S::Dialogues)
        .Field("order", &S::order)
        .Field("FootstepsClip", &S::FootstepsClip)
        .Method("Arrived", &S::Arrived)
        .Method("DialogueButton", &S::DialogueButton)
        .Method("Leaved", &S::Leaved)
        .Method("Footsteps", &S::Footsteps);
}

namespace {
bool InTutorial() {
    return GameManager::Instance && GameManager::Instance->Tutorial;
}
}  // namespace

void SpeakerHuman::Arrived() {
    if (InTutorial() || !TextBox || Dialogues.empty()) return;
    if (engine::Transform* bubble = TextBox->transform().parent()) bubble->gameObject().SetActive(true);
    // Id 0 is a real dialogue line, but Configurate(0) means "keep the current id": set it first.
    TextBox->Id = Dialogues[0];
    TextBox->Configurate(Dialogues[0]);
}

void SpeakerHuman::DialogueButton() {
    // With three lines, two presses take order from 0 to 2 and the third fails 2 < 2 and leaves.
    // The cast to int matters for an empty list: the bound becomes -1 rather than a huge unsigned
    // value, so the first press leaves.
    if (order < static_cast<int>(Dialogues.size()) - 1) {
        ++order;
        if (TextBox) {
            TextBox->Id = Dialogues[order];
            TextBox->Configurate(Dialogues[order]);
        }
        return;
    }
    if (TextBox)
        if (engine::Transform* bubble = TextBox->transform().parent()) bubble->gameObject().SetActive(false);
    auto* animator = GetComponent<engine::Animator>();
    // Without a "Leaving" state there is no walk to wait for, so Leaved runs at once and the timer
    // still starts.
    if (animator && animator->HasState("Leaving"))
        animator->Play("Leaving");
    else
        Leaved();
}

void SpeakerHuman::Leaved() {
    if (!InTutorial() && GameManager::Instance) GameManager::Instance->SetTimerActive();
    gameObject().SetActive(false);
}

}  // namespace game

namespace game {

void SpeakerHuman::Footsteps() {
    if (auto* source = GetComponent<engine::AudioSource>(); source && FootstepsClip)
        source->PlayOneShot(FootstepsClip, 0.6f);
}

}  // namespace game
