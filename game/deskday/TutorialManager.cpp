#include "game/deskday/TutorialManager.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "game/content/Configurator.h"

namespace game {

CLAIMDESK_COMPONENT(TutorialManager);

TutorialManager* TutorialManager::Instance = nullptr;

void TutorialCue::Describe(engine::Fields<TutorialCue>& f) {
    f.Field("Step", &TutorialCue::Step)
        .Field("Sequence", &TutorialCue::Sequence)
        .Field("Delay", &TutorialCue::Delay);
}

void TutorialManager::Describe(engine::Fields<TutorialManager>& f) {
    using T = TutorialManager;
    f.Field("Active", &T::Active)
        .Field("Step", &T::Step)
        .Field("Bubble", &T::Bubble)
        .Field("OkButton", &T::OkButton)
        .Field("Text", &T::Text)
        .Field("Security", &T::Security)
        .Field("Marketeer", &T::Marketeer)
        .Field("Items", &T::Items)
        .Field("Items2", &T::Items2)
        .Field("HumanObj", &T::HumanObj)
        .Field("HumanObj2", &T::HumanObj2)
        .Field("HumanObj3", &T::HumanObj3)
        .Field("Phone", &T::Phone)
        .Field("Thief", &T::Thief)
        .Field("CleaningTrigger", &T::CleaningTrigger)
        .Field("StickerTrigger", &T::StickerTrigger)
        .Field("JournalObj", &T::JournalObj)
        .Field("Box", &T::Box)
        .Field("Rotate", &T::Rotate)
        .Field("HumanItem", &T::HumanItem)
        .Field("HumanCalled", &T::HumanCalled)
        .Field("PayMoneyGetted", &T::PayMoneyGetted)
        .Field("ThiefSprayyed", &T::ThiefSprayyed)
        .Field("CleaningDone", &T::CleaningDone)
        .Field("StickersDone", &T::StickersDone)
        .Field("Cues", &T::Cues)
        .Method("StepControl", &T::StepControl)
        .Method("NextStep", &T::NextStep)
        .Method("ActivateItems2", &T::ActivateItems2)
        .Method("GetBlackMarketeer", &T::GetBlackMarketeer)
        .Method("CloseMarketeer", &T::CloseMarketeer)
        .Method("Adjustments", &T::Adjustments)
        .Method("FinishTutorial", &T::FinishTutorial)
        .Method("SkipTutorial", &T::SkipTutorial);
}

// Bodies to come: the step table, the sequences and the hooks.
void TutorialManager::Awake() {
    Instance = this;
}
void TutorialManager::Start() {}
void TutorialManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
TutorialManager* TutorialManager::Running() {
    return Instance && Instance->Active ? Instance : nullptr;
}
void TutorialManager::StepControl() {}
void TutorialManager::NextStep() {}
void TutorialManager::ActivateItems2() {}
void TutorialManager::GetBlackMarketeer() {}
void TutorialManager::CloseMarketeer() {}
void TutorialManager::Adjustments(int32_t) {}
void TutorialManager::FinishTutorial() {}
void TutorialManager::SkipTutorial() {}
void TutorialManager::ItemDropped() {}
void TutorialManager::ItemRotated() {}
void TutorialManager::CustomerLeft() {}
void TutorialManager::Called(const std::string&) {}
void TutorialManager::MoneyTaken() {}
void TutorialManager::ThiefLeft() {}
void TutorialManager::PuzzleWon(int) {}
bool TutorialManager::JournalOpening() {
    return false;
}
engine::Routine TutorialManager::Sequence(int32_t) {
    co_return;
}

}  // namespace game
