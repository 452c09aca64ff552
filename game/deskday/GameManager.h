#pragma once
// The desk scene's manager: sets the day up from the campaign record and the difficulty, runs the
// clock's second ticks (day end check, visitors, items), owns money and anger, game over and the
// end of the day. Reached through Instance.
//
// Split over several sources by concern: GameManager.cpp (day cycle), GameManagerItems.cpp (the
// item routine of the conveyor, the barriers in front of the slots and the item-name tooltip, which
// need the desk objects), GameManagerVisitors.cpp (the visitor scheduler), GameManagerSave.cpp (the
// end-of-day save and the start-of-day load).
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Prefab.h"
#include "game/deskday/Categorizer.h"
#include "game/deskday/DifficultyGenerator.h"
#include "game/persistence/GameData.h"
#include "game/tools/ToolCategorizer.h"
#include "game/visitors/HumanGenerator.h"

namespace engine {
class Text;
}

namespace game {

class Item;
class Barrier;
class Human;

class GameManager : public engine::Behaviour {
  public:
    static GameManager* Instance;

    // --- day switches and counters ---
    bool Tutorial = false;
    // The first ordinary day after the tutorial: the belt's losses take no more than the balance.
    bool graceDay = false;
    int MaxHumanCount = 4;
    int HumanCount = 0;
    int SpecialHumanCount = 0;
    bool IsHuman = false;
    bool IsSpecialHuman = false;
    bool IsGameOver = false;
    bool TooltipClosed = false;
    int ItemTurn = 0;
    int HumanTurn = 0;
    int blackMarketeerVisitCount = 0;
    int homelessVisitCount = 0;
    bool firstItemSummoned = false;
    bool newGame = false;

    // --- economy and modifiers (percent modifiers: 100 means unchanged) ---
    float Money = 0;
    float Satisfaction = 0;
    float TableMode = 0;
    float nextDayMoney = 0;
    float MoneyMultiplier = 100;
    float SatisfactionMultiplier = 100;
    float WaitMultiplier = 100;
    float TipPossibility = 100;
    float TimeAddition = 0;
    float HumanMoneyAddition = 0;
    bool SafeCashRegister = false;
    bool IgnoreHouse = false;
    bool EasyBlackMinigames = false;
    bool AutoMinigame = false;

    // --- content and templates ---
    game::Categorizer Categorizer;
    // The shops' tool templates: the mall, the security shop, the black market.
    ToolCategorizer AvmCategorizer, SecurityCategorizer, BlackMarketCategorizer;
    engine::Prefab* NoteObject = nullptr;
    engine::Prefab* PayMoneyObject = nullptr;
    engine::Prefab* TruckObj = nullptr;
    DifficultyGenerator SelectedDifficultyGenerator;
    std::vector<DifficultyGenerator> DifficultyGenerators;

    // --- scene objects ---
    engine::Ref<engine::GameObject> DeskTexture;
    engine::Ref<engine::GameObject> MoneyPos;
    engine::Ref<engine::GameObject> GameOverScreen;
    engine::Ref<engine::GameObject> Security, Marketeer, Homeless;
    engine::Ref<engine::GameObject> DayIndicator;
    engine::Ref<engine::Text> DayCount;
    engine::Ref<engine::GameObject> CollectionBoxBlock;
    engine::Ref<engine::GameObject> SpecialNotePanel;
    engine::Ref<engine::Text> SpecialNoteText;
    engine::Ref<engine::Text> GameOverReason;
    engine::Ref<engine::Text> ScoreText;
    std::vector<engine::Ref<engine::GameObject>> HumanPoints;
    std::vector<engine::Ref<engine::GameObject>> TableObjects;
    std::vector<engine::Ref<engine::GameObject>> IncomingPoints;
    std::vector<engine::Ref<engine::GameObject>> DifficultyIndicators;
    std::vector<engine::Ref<engine::GameObject>> Barriers;
    std::vector<std::string> MusicClips;
    engine::Ref<engine::GameObject> tooltipDisplay;

    // --- per-day lists ---
    std::vector<bool> IsHumans;
    std::vector<int> callingHumanIds;
    std::vector<std::string> HumanPhoneNumbers;  // "-" for a customer without a number
    std::vector<int> HumanOrders;
    std::vector<int> HumanMessageIndex;
    std::vector<int> HumanItemIndex;
    std::vector<int> HumanSpriteIndex;
    std::vector<int> HumanSoundIndex;
    std::vector<engine::Ref<Item>> ItemsOnTable;
    std::vector<int> ItemsOnIncoming;

    // ==== visitors and customers (GameManagerVisitors.cpp) ====
    game::HumanGenerator HumanGenerator;
    game::Categorizer SecurityItemCategorizer;     // items a security-guard customer asks for
    game::Categorizer BlackMarketItemCategorizer;  // items a black-market customer asks for
    engine::Prefab* ThiefPrefab = nullptr;
    engine::Prefab* BlackMarketeerPrefab = nullptr;
    engine::Prefab* TroublePrefab = nullptr;
    engine::Prefab* HomelessPrefab = nullptr;
    // Every customer of the campaign at its Id (null where a saved customer could not be rebuilt).
    std::vector<engine::Ref<engine::GameObject>> SummonedHumans;

    static void DescribeVisitors(engine::Fields<GameManager>& f);
    // The customer at index k of SummonedHumans, or null.
    Human* SummonedHuman(int k) const;
    // Rebuilds the campaign's customers from a loaded record, hidden at their slots until called:
    // appends the phone numbers and the five trait lists and creates one customer per entry.
    void RestoreHumans(const GameData& record);
    // ==== end of visitors ====

    // --- selection under the pointer (tooltip) ---
    engine::Ref<Item> SelectedItem;
    engine::Ref<engine::GameObject> SelectedTool;
    engine::Ref<engine::GameObject> SelectedNameTag;
    engine::Ref<engine::GameObject> HandingTool;
    engine::Ref<engine::GameObject> SelectedCollecter;

    GameData loadedData;

    static void Describe(engine::Fields<GameManager>& f);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- operations ---
    void TimerTick();
    void NewDay();
    void NewHuman();  // the visitor scheduler: one pass over the counter slots
    void AddSatisfaction(float satisfaction);
    void CreateMoney(int amount);
    // Side by side, untapped bundles are laid this far apart (units), at most this many in a row.
    static constexpr float kBundleStep = 1.3f;
    static constexpr int kBundlesInARow = 5;
    void GameOver(int reason);
    void EndDay();
    // The day has been counted and saved and the scene is changing: the record holds today.
    bool Leaving() const { return leaving_; }
    void TryAgain();
    void BackToMenu();
    void SetTimerActive();
    void CloseTooltip();
    void OpenSpecialNote(int id);
    void CloseSpecialNote();
    void ChangeSound(int index);
    void ResetSpeakers();
    void SaveGame();
    void LoadGame();
    // Marks the owner of a dialled number as due at its own slot; a number works once, and only
    // while the clock runs (GameManagerPhone.cpp).
    void CallHuman(const std::string& callNumber);
    // A fresh number "5d-ddd" that no customer holds yet.
    std::string NewPhoneNumber() const;
    void AchievementControl(int) {}
    void UpdateLeaderBoard() {}
    // Loads a scene behind the curtain after 1 s of game time.
    void ChangeScene(int scene);

    // The item routine (one run per clock second; may span frames).
    engine::Routine NewItem();
    // Item value of a template by item id (from Categorizer), 0 when unknown.
    float TemplateValueOfId(int itemId) const;

    int Difficulty() const;

  private:
    // The grace day is over (ended or lost): the next day is an ordinary one.
    void EndGraceDay();
    void SaveLoadOptions();
    void DelayedStart();
    void ControlNoMoneyLeftDays();
    void SetHumanVariable();
    void ItemBarrierControl();
    void ShowItemName();
    engine::Routine ChangeSceneRoutine(int scene);
    bool leaving_ = false;  // a scene change is under way: the day is counted and saved once

    // --- desk objects (GameManagerItems.cpp) ---
    bool itemRoutineBusy_ = false;  // an item run is still picking its wave

    // --- visitors (GameManagerVisitors.cpp) ---
    bool TrySpecialVisitor(int slot);
    void NewCustomer(int slot);
    void ReturnCustomer(int slot, int k);
    engine::GameObject* PlaceAtSlot(const engine::Prefab& prefab, int slot);
};

}  // namespace game
