#include "game/tools/MultiPurposeButton.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "game/deskday/TutorialManager.h"
#include "game/tools/MinigameManager.h"

namespace game {

CLAIMDESK_COMPONENT(MultiPurposeButton);

void MultiPurposeButton::Describe(engine::Fields<MultiPurposeButton>& f) {
    f.Field("Id", &MultiPurposeButton::Id).Method("Press", &MultiPurposeButton::Press);
}

void MultiPurposeButton::OnPointerDown(const engine::PointerEventData& e) {
    if (e.button == 0) Press();
}

// A small swell under the pointer says the button can be pressed.
void MultiPurposeButton::OnPointerEnter(const engine::PointerEventData&) {
    if (hovered_) return;
    hovered_ = true;
    restScale_ = transform().localScale;
    transform().localScale = restScale_ * 1.12f;
}

void MultiPurposeButton::OnPointerExit(const engine::PointerEventData&) {
    if (!hovered_) return;
    hovered_ = false;
    transform().localScale = restScale_;
}

void MultiPurposeButton::Press() {
    if (auto* src = GetComponent<engine::AudioSource>()) src->Play();
    // Closes when the secondary button could: not in the first tenth of a second, not under a wrong cut.
    MinigameManager* host = MinigameManager::Instance;
    if (Id == kClosePanel && host && host->minigameCloseable) host->CloseMinigamePanel();
    if (Id == kTutorialStep)
        if (TutorialManager* t = TutorialManager::Running()) t->StepControl();
}

}  // namespace game
