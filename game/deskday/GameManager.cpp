// The day cycle: set-up, the clock's ticks, money and anger, game over, the end of the day.
#include "game/deskday/GameManager.h"
#include "game/deskday/DeskSave.h"

#include <cmath>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/content/Configurator.h"
#include "game/content/TextIds.h"
#include "game/deskday/Calendar.h"
#include "game/deskday/Journal.h"
#include "game/deskday/Timer.h"
#include "game/deskday/TutorialManager.h"
#include "game/persistence/NumberFormat.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/StatisticManager.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/Curtain.h"
#include "game/presentation/Music.h"
#include "game/visitors/PayMoney.h"

namespace game {

// Runs one working day at the desk, from loading the campaign to leaving the scene. Start applies
// the loaded state to the scene, then starts the clock and lays out the day's money half a second
// later. From then on TimerTick drives the day-end check, the visitors and the items, while two
// repeating calls keep derived state fresh. The day finishes through EndDay, which saves, or
// through GameOver, which freezes game time until TryAgain or BackToMenu. These three exits share
// ChangeScene and its leaving_ flag, so only the first one takes effect.
GameManager* GameManager::Instance = nullptr;
CLAIMDESK_COMPONENT(GameManager);

using engine::PlayerPrefs;

// The registered names are strings separate from the member pointers, so renaming a member in C++
// leaves the name seen from outside unchanged. Running state such as graceDay, IsHumans and
// loadedData is not registered here.
void GameManager::Describe(engine::Fields<GameManager>& f) {
    using G = GameManager;
    f.Field("Tutorial", &G::Tutorial)
        .Field("MaxHumanCount", &G::MaxHumanCount)
        .Field("Money", &G::Money)
        .Field("Satisfaction", &G::Satisfaction)
        .Field("TableMode", &G::TableMode)
        .Field("MoneyMultiplier", &G::MoneyMultiplier)
        .Field("SatisfactionMultiplier", &G::SatisfactionMultiplier)
        .Field("WaitMultiplier", &G::WaitMultiplier)
        .Field("TipPossibility", &G::TipPossibility)
        .Field("TimeAddition", &G::TimeAddition)
        .Field("HumanMoneyAddition", &G::HumanMoneyAddition)
        .Field("SafeCashRegister", &G::SafeCashRegister)
        .Field("IgnoreHouse", &G::IgnoreHouse)
        .Field("Categorizer", &G::Categorizer)
        .Field("AvmCategorizer", &G::AvmCategorizer)
        .Field("SecurityCategorizer", &G::SecurityCategorizer)
        .Field("BlackMarketCategorizer", &G::BlackMarketCategorizer)
        .Field("NoteObject", &G::NoteObject)
        .Field("PayMoneyObject", &G::PayMoneyObject)
        .Field("TruckObj", &G::TruckObj)
        .Field("DifficultyGenerators", &G::DifficultyGenerators)
        .Field("DeskTexture", &G::DeskTexture)
        .Field("MoneyPos", &G::MoneyPos)
        .Field("GameOverScreen", &G::GameOverScreen)
        .Field("Security", &G::Security)
        .Field("Marketeer", &G::Marketeer)
        .Field("Homeless", &G::Homeless)
        .Field("DayIndicator", &G::DayIndicator)
        .Field("DayCount", &G::DayCount)
        .Field("CollectionBoxBlock", &G::CollectionBoxBlock)
        .Field("SpecialNotePanel", &G::SpecialNotePanel)
        .Field("SpecialNoteText", &G::SpecialNoteText)
        .Field("GameOverReason", &G::GameOverReason)
        .Field("ScoreText", &G::ScoreText)
        .Field("HumanPoints", &G::HumanPoints)
        .Field("TableObjects", &G::TableObjects)
        .Field("IncomingPoints", &G::IncomingPoints)
        .Field("DifficultyIndicators", &G::DifficultyIndicators)
        .Field("Barriers", &G::Barriers)
        .Field("MusicClips", &G::MusicClips);
    DescribeVisitors(f);  // the visitor scheduler's fields
    f.Method("EndDay", &G::EndDay)
        .Method("TryAgain", &G::TryAgain)
        .Method("BackToMenu", &G::BackToMenu)
        .Method("SetTimerActive", &G::SetTimerActive)
        .Method("CloseTooltip", &G::CloseTooltip)
        .Method("OpenSpecialNote", &G::OpenSpecialNote)
        .Method("CloseSpecialNote", &G::CloseSpecialNote)
        .Method("ChangeSound", &G::ChangeSound)
        .Method("ResetSpeakers", &G::ResetSpeakers)
        .Method("GameOver", &G::GameOver)
        .Method("AddSatisfaction", &G::AddSatisfaction);
}

// Besides publishing Instance, this lends the statistics two callbacks that capture this object.
// DayRecord hands out the address of the live loadedData, not a copy, so the callbacks must not
// outlive the manager; OnDestroy clears them.
void GameManager::Awake() {
    Instance = this;
    StatisticManager::DayRecord = [this] { return &loadedData; };
    StatisticManager::TutorialDay = [this] { return Tutorial; };
}

void GameManager::OnDestroy() {
    // If another manager has already taken over Instance in its own Awake, the callbacks are that
    // manager's too, and clearing them here would cut it off.
    if (Instance != this) return;
    Instance = nullptr;
    StatisticManager::DayRecord = nullptr;
    StatisticManager::TutorialDay = nullptr;
}

// Read from the preferences on each call and not range-checked, so a caller that uses it as an
// index must check the bounds itself, as SaveLoadOptions does.
int GameManager::Difficulty() const {
    return PlayerPrefs::GetInt(EngineKeys::Difficulty.name, EngineKeys::Difficulty.fallback);
}

// ---- start of the day ----

void GameManager::Start() {
    tooltipDisplay = engine::GameObject::Find("Tooltip Display");
    if (Curtain::Instance) Curtain::Instance->Open();
    // A tutorial day skips the load, the timer start, the day's money and the house-money check;
    // only the two repeating calls below run for it.
    if (!Tutorial) {
        graceDay = PlayerPrefs::GetInt(EngineKeys::TutorialGraceDay.name,
                                       EngineKeys::TutorialGraceDay.fallback) == 1;
        SaveLoadOptions();
        Invoke(&GameManager::DelayedStart, 0.5f);
        Invoke(&GameManager::ControlNoMoneyLeftDays, 0.1f);
    }
    InvokeRepeating(&GameManager::SetHumanVariable, 0, 0.1f);
    InvokeRepeating(&GameManager::ItemBarrierControl, 0, 0.1f);
}

void GameManager::SaveLoadOptions() {
    // The load has to come first: the desk size and the day number used below belong to the
    // campaign being continued.
    LoadGame();
    int day = Calendar::Instance ? Calendar::Instance->Day : 1;
    // Days 1 and 2 get one counter slot, days 3 and 4 two, later days four, capped by
    // MaxHumanCount. On day 5 with a cap of 3 the result is 3.
    HumanCount = day <= 2 ? 1 : day <= 4 ? 2 : 4;
    HumanCount = std::min(HumanCount, MaxHumanCount);
    IsHumans.assign(std::max(0, HumanCount), false);
    callingHumanIds.assign(5, -1);

    if (DeskTexture) DeskTexture->SetActive(false);
    int mode = 0;
    // Only the exact values 1, 2 and 3 select a larger desk; anything else falls back to mode 0,
    // which shows the first table object and leaves the camera limit alone.
    if (TableMode == 1)
        mode = 1;
    else if (TableMode == 2)
        mode = 2;
    else if (TableMode == 3)
        mode = 3;
    // The raise is added to the current limit, so running this twice on one camera would widen it
    // twice.
    if (mode > 0 && CameraController::Instance)
        CameraController::Instance->Limit += DeskSave::CameraLimitRaise(static_cast<float>(mode));
    for (size_t i = 0; i < TableObjects.size(); ++i)
        if (TableObjects[i]) TableObjects[i]->SetActive(static_cast<int>(i) == mode);

    int speaker = PlayerPrefs::GetInt(EngineKeys::Speaker.name, EngineKeys::Speaker.fallback);
    engine::GameObject* shown = nullptr;
    // At most one of these characters appears per day, and only while the Speaker preference is 0.
    // Day 4 sets it to 1, which keeps all three hidden until ResetSpeakers clears it.
    if (day == 2 && speaker == 0)
        shown = Security;
    else if (day == 3 && speaker == 0)
        shown = Homeless;
    else if (day == 4 && speaker == 0) {
        shown = Marketeer;
        PlayerPrefs::SetInt(EngineKeys::Speaker.name, 1);
    }
    if (shown) {
        shown->SetActive(true);
        // The clock is halted while the character is shown. A pending SetTimerActive call is
        // cancelled as well, since it would switch the clock back on by itself.
        if (Timer::Instance) Timer::Instance->Active = false;
        CancelInvoke(&GameManager::SetTimerActive);
    }

    int d = Difficulty();
    if (d >= 0 && d < static_cast<int>(DifficultyIndicators.size()) && DifficultyIndicators[d])
        DifficultyIndicators[d]->SetActive(true);
    if (CollectionBoxBlock && (PlayerPrefs::GetInt(EngineKeys::BlackMarketUnlock2.name, 0) == 1 || d == 3))
        CollectionBoxBlock->SetActive(true);
    if (DayIndicator) DayIndicator->SetActive(true);
    if (DayCount) DayCount->text = std::to_string(day);
}

void GameManager::DelayedStart() {
    const auto& g = SelectedDifficultyGenerator;
    // NewDay compares the passed time with this same sum, so the two must change together.
    if (Timer::Instance) Timer::Instance->StartTimer(static_cast<int>(TimeAddition + g.NewDayTime));
    // The multiplier is a percentage: 50 of daily money plus 50 carried over at 150 percent gives
    // 150 * (100 / 100) = 150. The cast drops any fraction.
    CreateMoney(static_cast<int>(MoneyMultiplier * ((g.NewDayAddingMoney + nextDayMoney) / 100)));
}

void GameManager::ControlNoMoneyLeftDays() {
    engine::Log::Info("NoMoneyLeftDay " + std::to_string(loadedData.NoMoneyLeftDay));
    if (IgnoreHouse)
        loadedData.NoMoneyLeftDay = 0;
    else if (loadedData.NoMoneyLeftDay > 3)
        GameOver(4);
}

// Rebuilt from all slots ten times a second, so a value written to IsHuman from elsewhere lasts
// only until the next pass.
void GameManager::SetHumanVariable() {
    IsHuman = false;
    for (bool b : IsHumans) IsHuman = IsHuman || b;
}

void GameManager::SetTimerActive() {
    if (Timer::Instance) Timer::Instance->Active = true;
}

// ---- the clock's second ----

void GameManager::TimerTick() {
    NewDay();
    NewHuman();
    // Started as a routine because an item run may span frames and must not hold up the tick.
    StartRoutine(NewItem());
}

void GameManager::NewDay() {
    if (!Timer::Instance) return;
    const auto& g = SelectedDifficultyGenerator;
    // Reaching the time limit only opens the journal's pages; the day ends when EndDay is called.
    // The condition stays true afterwards, so both calls repeat on each later tick.
    if (Timer::Instance->PassingTime >= g.NewDayTime + TimeAddition && Journal::Instance) {
        Journal::Instance->OpenMark();
        Journal::Instance->OpenStatistic();
    }
}

// A gain of 50 with a multiplier of 150 adds 0.5 * 1.5 = 0.75. Zero and negative changes skip the
// scaling, so a loss must be passed in the final unit, and the total is not clamped here.
void GameManager::AddSatisfaction(float s) {
    // Positive changes are authored in percent and scaled by the (percent) multiplier.
    if (s > 0) s = s / 100 * (SatisfactionMultiplier / 100);
    Satisfaction += s;
}

// Only lays out a bundle carrying the amount; Money itself is not changed here. Without MoneyPos
// the bundle starts from the origin.
void GameManager::CreateMoney(int amount) {
    if (!PayMoneyObject) return;
    engine::Vec3 at = MoneyPos ? MoneyPos->transform().position() : engine::Vec3{};
    // A bundle not yet tapped keeps its place: the next one lies beside it, so both "+" texts read.
    const auto taken = [&at] {
        for (const PayMoney* p : engine::GameObject::FindObjectsOfType<PayMoney>())
            if (!p->move && std::abs(p->transform().position().x - at.x) < kBundleStep &&
                std::abs(p->transform().position().y - at.y) < kBundleStep)
                return true;
        return false;
    };
    // The lambda captures the position by reference, so each check sees the shifted spot. With a
    // bundle waiting at x = 0, the next goes to -1.3, which counts as free because the comparison
    // is strict. After five shifts the sixth spot is used without a check, which bounds the row.
    for (int tries = 0; tries < kBundlesInARow && taken(); ++tries) at.x -= kBundleStep;
    engine::GameObject* bundle = PayMoneyObject->Instantiate(at);
    bundle->SendMessage("ShowMoney", std::to_string(amount));
}

// ---- tooltip and panels ----

void GameManager::Update() {
    ShowItemName();
}

void GameManager::CloseTooltip() {
    if (!tooltipDisplay) return;
    tooltipDisplay->SetActive(false);
    // Child 1 must be the label and child 0 the box, so reordering the children in the scene
    // breaks this. Both are emptied so that no old name or size remains for the next showing.
    if (engine::GameObject* label = tooltipDisplay->transform().GetChild(1))
        if (auto* t = label->GetComponent<engine::Text>()) t->text.clear();
    if (engine::GameObject* box = tooltipDisplay->transform().GetChild(0))
        if (auto* r = box->GetComponent<engine::RectTransform>()) r->sizeDelta = {0, 0};
}

void GameManager::OpenSpecialNote(int id) {
    TooltipClosed = true;
    if (SpecialNotePanel) SpecialNotePanel->SetActive(true);
    if (SpecialNoteText)
        if (auto* c = SpecialNoteText->GetComponent<Configurator>()) {
            // Configurate(0) would keep the previous note's number; note 0 is a real note.
            c->Id = id;
            c->Configurate(id);
        }
}

void GameManager::CloseSpecialNote() {
    TooltipClosed = false;
    if (SpecialNotePanel) SpecialNotePanel->SetActive(false);
}

void GameManager::ChangeSound(int index) {
    // The scene's music player's source; the manager's own only where no music player is placed.
    engine::AudioSource* music = Music::Instance ? Music::Instance->source.get() : nullptr;
    if (!music) music = GetComponent<engine::AudioSource>();
    // An index outside the list leaves the current music playing.
    if (!music || index < 0 || index >= static_cast<int>(MusicClips.size())) return;
    music->clip = engine::AudioClip::Find(MusicClips[index]);
    music->Play();
}

void GameManager::ResetSpeakers() {
    PlayerPrefs::SetInt(EngineKeys::Speaker.name, 0);
}

// ---- the end of the day and of the game ----

void GameManager::GameOver(int reason) {
    // The tutorial starts with no money and shows a wrong hand-over; a new player cannot lose it.
    if (TutorialManager::Running()) return;
    IsGameOver = true;
    EndGraceDay();
    if (GameOverScreen) GameOverScreen->SetActive(true);
    // This also stops waits that count game time, including the one in ChangeSceneRoutine, so
    // every way out of this screen has to restore the scale first.
    engine::Time::timeScale = 0;
    CloseTooltip();
    if (ScoreText && StatisticManager::Instance)
        ScoreText->text = FormatN0(StatisticManager::Instance->CalculateScore());
    static constexpr int kReasonText[] = {TextId::GameOverCash, TextId::GameOverAnger, TextId::GameOverCaught,
                                          TextId::GameOverBomb};
    int id = reason >= 0 && reason < 4 ? kReasonText[reason] : TextId::GameOverHouseMoney;
    if (GameOverReason)
        if (auto* c = GameOverReason->GetComponent<Configurator>()) c->Configurate(id);
}

void GameManager::EndGraceDay() {
    if (!graceDay) return;
    // Clearing the member makes further calls do nothing, and the stored 0 keeps the next Start
    // from granting another grace day.
    graceDay = false;
    PlayerPrefs::SetInt(EngineKeys::TutorialGraceDay.name, 0);
}

void GameManager::EndDay() {
    // A second press while the curtain closes would count and save the day again.
    if (leaving_) return;
    engine::Time::timeScale = 1;
    EndGraceDay();
    {
        // The inner block ends the batch before SaveGame runs.
        PlayerPrefs::Batch batch;
        PlayerPrefs::SetInt(EngineKeys::ShopMode.name, 0);
        PlayerPrefs::SetInt(EngineKeys::AvmVisited.name, 0);
        PlayerPrefs::SetInt(EngineKeys::SecurityVisited.name, 0);
        PlayerPrefs::SetInt(EngineKeys::BlackMarketVisited.name, 0);
    }
    SaveGame();
    ChangeScene(3);
}

void GameManager::TryAgain() {
    if (leaving_) return;
    // Without a save file the LoadGame preference is left as it was.
    if (engine::DataFolder::Exists("save.dat")) PlayerPrefs::SetInt(EngineKeys::LoadGame.name, 1);
    engine::Time::timeScale = 1;
    ChangeScene(1);
}

void GameManager::BackToMenu() {
    if (leaving_) return;
    engine::Time::timeScale = 1;
    ChangeScene(0);
}

void GameManager::ChangeScene(int scene) {
    if (leaving_) return;
    // Set before the routine starts, so a second request is refused even within the same frame.
    leaving_ = true;
    StartRoutine(ChangeSceneRoutine(scene));
}

engine::Routine GameManager::ChangeSceneRoutine(int scene) {
    int day = Calendar::Instance ? Calendar::Instance->Day : 0;
    static constexpr int kDays[] = {1, 10, 25, 50, 100};
    for (int i = 0; i < 5; ++i)
        if (day == kDays[i]) AchievementControl(25 + i);
    TooltipClosed = true;
    if (Curtain::Instance) Curtain::Instance->Close();
    // Counts game time, giving the curtain a second to close before the scene is replaced; at a
    // time scale of 0 it would never finish.
    co_await engine::Seconds(1);
    engine::SceneManager::Load(scene);
}

}  // namespace game
