#include "game/deskday/TutorialManager.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/content/Configurator.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Incoming.h"
#include "game/deskday/Journal.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/StatisticManager.h"
#include "game/presentation/Prefs.h"
#include "game/tools/MinigameManager.h"
#include "game/tools/MinigameTrigger.h"
#include "game/visitors/PayMoney.h"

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

namespace {

void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// A scripted visitor walks off; one without a walk is simply gone.
void PlayLeaving(engine::GameObject* o) {
    if (!o) return;
    auto* a = o->GetComponent<engine::Animator>();
    if (a && a->HasState("Leaving"))
        a->Play("Leaving");
    else
        o->SetActive(false);
}

// Opens the item's puzzle on the desk; false when the item is gone (binned, say).
bool OpenPuzzle(engine::GameObject* o) {
    auto* t = o ? o->GetComponent<MinigameTrigger>() : nullptr;
    if (!t) return false;
    t->OpenMinigame();
    t->RunMinigame();
    return true;
}

void Deliver() {
    if (Incoming::Instance) Incoming::Instance->Action();
}

}  // namespace

void TutorialManager::Awake() {
    Instance = this;
}

void TutorialManager::Start() {
    if (!Active) return;
    if (GameManager* gm = GameManager::Instance; gm && !gm->DifficultyGenerators.empty())
        gm->SelectedDifficultyGenerator = gm->DifficultyGenerators.front();
    Adjustments(0);
}

void TutorialManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

TutorialManager* TutorialManager::Running() {
    const GameManager* gm = GameManager::Instance;
    return Instance && Instance->Active && gm && gm->Tutorial ? Instance : nullptr;
}

// ---- steps ----

void TutorialManager::StepControl() {
    switch (Step) {
        case 1:
            return;  // read while sequence 1 is on its way
        case 2:
            if (ItemsOnDesk() >= 3) Advance(true);
            return;
        case 3:
        case 5:
        case 7:
        case 9:
        case 11:
        case 13:
        case 17:
            Advance(false);
            return;
        case 4:
            if (Rotate) Advance(true);
            return;
        case 6:
            if (HumanItem) Advance(true);
            return;
        case 8:
            if (HumanCalled) Advance(true);
            return;
        case 10:
            if (PayMoneyGetted) Advance(true);
            return;
        case 12:
            if (ThiefSprayyed) Advance(true);
            return;
        case 14:
            if (CleaningDone) Advance(true);
            return;
        case 18:
            if (StickersDone) Advance(true);
            return;
        case 15:
        case 16:
        case 19:
            Advance(true);
            return;
        case 20:
            Step = 21;  // the journal's text waits until the journal is opened
            EnterStep();
            return;
        case 21:
            Adjustments(11);
            return;
        default:
            NextStep();  // 0, and anything outside the script
            return;
    }
}

void TutorialManager::NextStep() {
    ShowNextText();
    EnterStep();
}

// The button is set before the new step's cues run, so a step that completes at once (step 10 with
// its money already tapped) leaves the button as its own step wants it.
void TutorialManager::Advance(bool showOk) {
    ShowNextText();
    Show(OkButton, showOk);
    EnterStep();
}

void TutorialManager::ShowNextText() {
    Step += 1;
    if (Text) Text->Configurate(Step);
}

void TutorialManager::EnterStep() {
    if (Step == 10) {
        if (PayMoneyGetted) {
            StepControl();
            return;
        }
        LayOutPayment();
    }
    for (const TutorialCue& c : Cues) {
        if (c.Step != Step) continue;
        if (c.Delay > 0)
            StartRoutine(Cue(c.Sequence, c.Delay));
        else
            Adjustments(c.Sequence);
    }
}

// A customer handed a wrong item pays nothing; step 10 asks for money to tap, so the desk gets some.
void TutorialManager::LayOutPayment() {
    for (const PayMoney* p : engine::GameObject::FindObjectsOfType<PayMoney>())
        if (!p->gameObject().IsDestroying()) return;  // a payment waits or is on its way to the till
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    gm->CreateMoney(static_cast<int>(gm->SelectedDifficultyGenerator.TrueItemMoney));
}

engine::Routine TutorialManager::Cue(int32_t sequence, float delay) {
    co_await engine::Seconds(delay);
    Adjustments(sequence);
}

int TutorialManager::ItemsOnDesk() const {
    const GameManager* gm = GameManager::Instance;
    if (!gm) return 0;
    int n = 0;
    for (const auto& r : gm->ItemsOnTable)
        if (r) ++n;
    return n;
}

// ---- sequences ----

void TutorialManager::ActivateItems2() {
    if (items2Called_) return;  // one second batch, however its customer left
    items2Called_ = true;
    Adjustments(4);
}

void TutorialManager::GetBlackMarketeer() {
    if (marketeerCalled_) return;  // a second opening of the journal brings no second marketeer
    marketeerCalled_ = true;
    Adjustments(10);
}

void TutorialManager::CloseMarketeer() {
    // Only the marketeer's own scene ends the tutorial: an item bagged earlier is ordinary play.
    if (!marketeerCalled_ || Step != kLastStep) return;
    Adjustments(11);
}

void TutorialManager::Adjustments(int32_t sequence) {
    if (sequence == 11) {
        if (closing_) return;  // OK and the bag may both ask; the tutorial closes once
        closing_ = true;
    }
    StartRoutine(Sequence(sequence));
}

engine::Routine TutorialManager::Sequence(int32_t n) {
    switch (n) {
        case 0:
            co_await engine::Seconds(1);
            Show(Security, true);
            co_await engine::Seconds(0.5f);
            Show(Bubble, true);
            break;
        case 1:
            NextStep();
            Show(OkButton, false);
            co_await engine::Seconds(2);
            Show(Items, true);
            Deliver();
            break;
        case 2:
            co_await engine::Seconds(4);
            Show(HumanObj, true);
            break;
        case 3:
            co_await engine::Seconds(4);
            Show(Phone, true);
            co_await engine::Seconds(1);
            Show(HumanObj2, true);
            break;
        case 4:
            co_await engine::Seconds(2);
            Show(Items2, true);
            Deliver();
            break;
        case 5:
            co_await engine::Seconds(4);
            Show(HumanObj3, true);
            break;
        case 6:
            co_await engine::Seconds(4);
            Show(Thief, true);
            break;
        case 7:
            co_await engine::Seconds(2);
            // Without its item the step could never be done: it counts as done.
            if (!OpenPuzzle(CleaningTrigger)) PuzzleWon(kCleaningMinigame);
            break;
        case 8:
            co_await engine::Seconds(2);
            if (!OpenPuzzle(StickerTrigger)) PuzzleWon(kSuitcaseMinigame);
            break;
        case 9:
            Show(Bubble, false);
            if (StatisticManager* s = StatisticManager::Instance) {
                s->CustomerCount = 2;
                s->PhoneNumberCount = 1;
            }
            if (Journal::Instance) Journal::Instance->OpenMark();
            if (JournalObj) JournalObj->transform().SetPosition({5, 9, 0});
            PlayLeaving(Security);
            break;
        case 10:
            Show(OkButton, false);
            Show(Marketeer, true);
            co_await engine::Seconds(0.5f);
            Show(Bubble, true);
            if (Text) Text->Configurate(Step);
            co_await engine::Seconds(3);
            Show(Box, true);
            co_await engine::Seconds(1);
            Show(OkButton, true);
            break;
        case 11:
            Step += 1;
            Show(Bubble, false);
            Invoke(&TutorialManager::FinishTutorial, 8);
            PlayLeaving(Marketeer);
            break;
        default:
            break;
    }
}

// ---- the end ----

void TutorialManager::FinishTutorial() {
    // The closing timer and the journal's end of day may both come: the desk is loaded once.
    if (finishing_) return;
    finishing_ = true;
    CancelInvoke(&TutorialManager::FinishTutorial);
    SettingsPrefs().SetInt(FileKeys::TutorialToggle.name, 0);
    // The desk that follows starts a new campaign on day 1 at the difficulty chosen in the menu.
    engine::PlayerPrefs::SetInt(EngineKeys::LoadGame.name, 0);
    engine::PlayerPrefs::SetInt(EngineKeys::TutorialGraceDay.name, 1);
    engine::Time::timeScale = 1;
    if (GameManager* gm = GameManager::Instance)
        gm->ChangeScene(1);
    else
        engine::SceneManager::Load(1);
}

void TutorialManager::SkipTutorial() {
    FinishTutorial();
}

// ---- the desk's hooks ----

void TutorialManager::ItemDropped() {
    if (Step != 2) return;
    StepControl();
    // An item let go just off the belt is counted on the desk only once the belt has felt it leave.
    if (Step == 2) {
        CancelInvoke(&TutorialManager::RecountDesk);
        Invoke(&TutorialManager::RecountDesk, 0.1f);
    }
}

void TutorialManager::RecountDesk() {
    if (Step == 2) StepControl();
}

void TutorialManager::ItemRotated() {
    // Turning goes on frame after frame; the first turn is the one reported.
    if (Step != 4 || rotatePending_) return;
    rotatePending_ = true;
    StartRoutine(RotateLater());
}

engine::Routine TutorialManager::RotateLater() {
    co_await engine::Seconds(1);
    rotatePending_ = false;
    Rotate = true;
    if (Step == 4) StepControl();
}

void TutorialManager::CustomerLeft() {
    // The customer of step 8 may leave without the number (handed a wrong item): the item the
    // called-back customer wants must still come.
    if (Step == 8) ActivateItems2();
    if (Step != 6 && Step != 9) return;
    HumanItem = true;
    StepControl();
}

void TutorialManager::Called(const std::string& number) {
    if (number != kNumber || Step != 8) return;
    HumanCalled = true;
    StepControl();
}

void TutorialManager::MoneyTaken() {
    // The called-back customer pays before walking off: money tapped at step 9, before he is gone,
    // already does what step 10 asks.
    if (Step != 9 && Step != 10) return;
    PayMoneyGetted = true;
    if (Step == 10) StepControl();
}

void TutorialManager::ThiefLeft() {
    if (Step != 12) return;
    ThiefSprayyed = true;
    StepControl();
}

void TutorialManager::PuzzleWon(int kind) {
    if (kind == kCleaningMinigame && Step == 14) {
        CleaningDone = true;
        StepControl();
    } else if (kind == kSuitcaseMinigame && Step == 18) {
        StickersDone = true;
        StepControl();
    }
}

bool TutorialManager::JournalOpening() {
    if (Step != kLastStep) return false;
    GetBlackMarketeer();
    return true;
}

}  // namespace game
