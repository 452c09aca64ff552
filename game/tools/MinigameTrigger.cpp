/*
 * Decides whether a desk item offers its puzzle, listens for the presses that open it and hands
 * the item to the puzzle host. A creation roll in the first frame sets the state unless a saved
 * state or other outside order came before it; the force flags carry that order into Start. From
 * then on a press passes through RunMinigame, which works only while the kind's CanRun agrees. The
 * rest is shared by the kinds' rewards or plugged into saving and customer payment through
 * function hooks.
 */
#include "game/tools/MinigameTrigger.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/deskday/DeskSave.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/TutorialManager.h"
#include "game/persistence/StatisticManager.h"
#include "game/tools/CleaningMinigameTrigger.h"
#include "game/tools/MinigameManager.h"
#include "game/visitors/Human.h"

namespace game {

void MinigameTrigger::Describe(engine::Fields<MinigameTrigger>& f) {
    using T = MinigameTrigger;
    f.Field("Playable", &T::Playable)
        .Field("ForceOpened", &T::ForceOpened)
        .Field("ForceClosed", &T::ForceClosed)
        .Field("clickCount", &T::clickCount)
        .Field("firstClickTime", &T::firstClickTime)
        .Field("doubleClickThreshold", &T::doubleClickThreshold)
        .Method("OpenMinigame", &T::OpenMinigame)
        .Method("CloseMinigame", &T::CloseMinigame)
        .Method("RunMinigame", &T::RunMinigame);
}

// An earlier CloseMinigame skips the roll but still passes through the virtual CloseMinigame
// below. With a ClosedChance of 20, rolls 0 to 19 close the puzzle; a chance of 0 never does.
void MinigameTrigger::Start() {
    if (ForceOpened) return;  // the outside order stands
    if (!ForceClosed) Playable = true;
    // Outside the desk (shop, menu) an item never offers its puzzle.
    if (!GameManager::Instance || ForceClosed || engine::Random::Range(0, 100) < ClosedChance()) {
        CloseMinigame();
        return;
    }
    ShowIndicator(true);
    AfterSetUp();
}

// Presses count only over the item and while game time runs, so a paused desk opens nothing.
void MinigameTrigger::Update() {
    if (!pointerOver_ || engine::Time::timeScale == 0) return;
    if (engine::Input::GetMouseButtonDown(1)) {
        RunMinigame();
        return;
    }
    if (!engine::Input::GetMouseButtonDown(0)) return;
    const float now = static_cast<float>(engine::Time::time);
    // With the 0.3 s threshold, a press at 5.0 starts a count and one at 5.2 opens the puzzle; one
    // at 5.4 would start a new count instead.
    if (now > firstClickTime + doubleClickThreshold) {
        clickCount = 1;
        firstClickTime = now;
        return;
    }
    clickCount += 1;
    // Reached when a press follows a completed double click within the old window: the count was
    // reset to 0, so this press begins a new pair.
    if (clickCount == 1) {
        firstClickTime = now;
    } else if (clickCount >= 2) {
        clickCount = 0;
        RunMinigame();
    }
}

void MinigameTrigger::OnPointerEnter(const engine::PointerEventData&) {
    pointerOver_ = true;
}

void MinigameTrigger::OnPointerExit(const engine::PointerEventData&) {
    pointerOver_ = false;
}

// A disabled item may miss its exit event; a stale flag would let it take presses once enabled
// again.
void MinigameTrigger::OnDisable() {
    pointerOver_ = false;
}

void MinigameTrigger::OpenMinigame() {
    Playable = true;
    ForceOpened = true;
    ShowIndicator(true);
}

void MinigameTrigger::CloseMinigame() {
    Playable = false;
    ForceClosed = true;
    ShowIndicator(false);
}

// The trigger must be in the host's field before the host opens the puzzle, which looks there for
// its item.
void MinigameTrigger::RunMinigame() {
    MinigameManager* host = MinigameManager::Instance;
    if (!host || !CanRun()) return;
    StoreInHost();
    host->OpenMinigame(Kind());
}

Item* MinigameTrigger::OwnItem() const {
    return GetComponent<Item>();
}

void MinigameTrigger::ShowIndicator(bool on) const {
    if (engine::GameObject* ind = IndicatorOf()) ind->SetActive(on);
}

// Playable drops first, so a solved item cannot be opened for a second reward; without a game
// manager no money is made.
void MinigameTrigger::PayReward(int amount) {
    Playable = false;
    ShowIndicator(false);
    if (GameManager* gm = GameManager::Instance) gm->CreateMoney(amount);
}

void MinigameTrigger::TellTutorial() const {
    if (TutorialManager* t = TutorialManager::Running()) t->PuzzleWon(Kind());
}

void MinigameTrigger::AddSecurity(float n) {
    if (StatisticManager* s = StatisticManager::Instance) s->SecurityScore += n;
}

int PuzzleStateOf(const engine::GameObject& item) {
    const MinigameTrigger* t = item.GetComponent<MinigameTrigger>();
    return t ? (t->Playable ? 1 : 0) : -1;
}

// State -1 leaves both flags alone, so Start still rolls for the item.
void ApplyPuzzleState(engine::GameObject& item, int state) {
    MinigameTrigger* t = item.GetComponent<MinigameTrigger>();
    if (!t) return;
    if (state == 1)
        t->OpenMinigame();
    else if (state == 0)
        t->CloseMinigame();
}

void InstallMinigameHooks() {
    DeskSave::PuzzleState = [](const Item& it) { return PuzzleStateOf(it.gameObject()); };
    DeskSave::SetPuzzleState = [](Item& it, int state) { ApplyPuzzleState(it.gameObject(), state); };
    // A customer pays only for an item that is clean; one without a cleaning puzzle always is.
    Human::CleanCheck = [](const Item& it) {
        const auto* c = it.GetComponent<CleaningMinigameTrigger>();
        return !c || c->IsClean;
    };
}

namespace {
// The comma expression installs the hooks during static initialisation, before any scene exists.
const bool kHooked = (InstallMinigameHooks(), true);
}  // namespace

}  // namespace game
