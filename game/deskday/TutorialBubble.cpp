#include "game/deskday/TutorialBubble.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "game/content/Configurator.h"
#include "game/deskday/TutorialManager.h"
#include "game/presentation/ControlButton.h"

namespace game {

CLAIMDESK_COMPONENT(TutorialBubble);

void TutorialHint::Describe(engine::Fields<TutorialHint>& f) {
    f.Field("Keyboard", &TutorialHint::Keyboard)
        .Field("Xbox", &TutorialHint::Xbox)
        .Field("Playstation", &TutorialHint::Playstation)
        .Field("SteamDeck", &TutorialHint::SteamDeck);
}

void TutorialBubbleStep::Describe(engine::Fields<TutorialBubbleStep>& f) {
    f.Field("Step", &TutorialBubbleStep::Step)
        .Field("Position", &TutorialBubbleStep::Position)
        .Field("Hints", &TutorialBubbleStep::Hints);
}

void TutorialBubble::Describe(engine::Fields<TutorialBubble>& f) {
    using B = TutorialBubble;
    f.Field("Title", &B::Title)
        .Field("Description", &B::Description)
        .Field("HintSlots", &B::HintSlots)
        .Field("Hints", &B::Hints)
        .Field("DefaultPosition", &B::DefaultPosition)
        .Field("Steps", &B::Steps)
        .Method("Ok", &B::Ok)
        .Method("Skip", &B::Skip);
}

const TutorialBubbleStep* TutorialBubble::StepEntry(int32_t step) const {
    for (const TutorialBubbleStep& s : Steps)
        if (s.Step == step) return &s;
    return nullptr;
}

void TutorialBubble::OnEnable() {
    // Shown again (after the journal, or in another language): show the text the manager last chose.
    if (Description) Description->Configurate(0);
    Place(TutorialManager::Instance ? TutorialManager::Instance->Step : 0);
    // The title's own start shows position 0; the next update puts the right one over it.
    titleOf_ = -1;
}

void TutorialBubble::Update() {
    Follow();
}

// The manager only sets the step and applies the description; the rest follows from here.
void TutorialBubble::Follow() {
    const TutorialManager* t = TutorialManager::Instance;
    const int32_t step = t ? t->Step : 0;
    if (step != shownStep_) Place(step);
    // The title goes with the text shown, which may stay behind the step (step 21 shows step 20's
    // text until the black marketeer speaks).
    const int32_t text = Description ? Description->Id : step;
    if (Title && text != titleOf_) {
        titleOf_ = text;
        Title->Configurate(text);
    }
}

void TutorialBubble::TakeLayout() {
    laidOut_ = true;
    for (int i = 0; i < transform().childCount(); ++i)
        if (auto* r = transform().GetChild(i)->GetComponent<engine::RectTransform>())
            parts_.push_back({r, r->anchoredPosition});
}

void TutorialBubble::Place(int32_t step) {
    if (!laidOut_) TakeLayout();
    shownStep_ = step;
    const TutorialBubbleStep* entry = StepEntry(step);
    const engine::Vec2 at = entry ? entry->Position : DefaultPosition;
    for (Part& p : parts_)
        if (p.rect) p.rect->anchoredPosition = {p.at.x + at.x, p.at.y + at.y};
    const size_t shown = entry ? entry->Hints.size() : 0;
    if (Hints) Hints->SetActive(shown > 0);
    for (size_t i = 0; i < HintSlots.size(); ++i) {
        ControlButton* slot = HintSlots[i].get();
        if (!slot) continue;
        slot->gameObject().SetActive(i < shown);
        if (i >= shown) continue;
        const TutorialHint& h = entry->Hints[i];
        slot->KeyboardControlIcon = h.Keyboard;
        slot->XboxControlIcon = h.Xbox;
        slot->PlaystationControlIcon = h.Playstation;
        slot->SteamDeckControlIcon = h.SteamDeck;
        slot->Refresh();
    }
}

void TutorialBubble::Ok() {
    if (TutorialManager* t = TutorialManager::Running()) t->StepControl();
}

void TutorialBubble::Skip() {
    if (TutorialManager* t = TutorialManager::Running()) t->SkipTutorial();
}

}  // namespace game
