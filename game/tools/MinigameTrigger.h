#pragma once
// The puzzle of one desk item: whether it can be opened now, the item's marker (indicator) and the
// opening by double click or secondary press. Each of the six kinds has its own file
// (BombMinigameTrigger.h, ...).
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace game {

class Item;

class MinigameTrigger : public engine::Behaviour {
  public:
    bool Playable = false;     // the puzzle can be opened now
    bool ForceOpened = false;  // opened by outside order (load, tutorial): no creation roll
    bool ForceClosed = false;  // closed by outside order or by the creation roll
    float clickCount = 0;
    float firstClickTime = 0;  // game time of the first press of a double click
    float doubleClickThreshold = 0.3f;

    static void Describe(engine::Fields<MinigameTrigger>& f);
    // Set-up in the item's first frame: the creation roll, unless an outside order came first.
    void Start() override;
    // Opening by pointer while the pointer is over the item.
    void Update() override;
    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void OnDisable() override;

    // Forces the puzzle available: playable, indicator shown.
    virtual void OpenMinigame();
    // Forces it unavailable: not playable, indicator hidden.
    virtual void CloseMinigame();
    // Asks the host to open this item's puzzle when it can be opened.
    virtual void RunMinigame();
    // The reward of a solved puzzle; called only by the host.
    virtual void Clean() {}

    // The puzzle number of this kind (MinigameKind).
    virtual int Kind() const = 0;
    // Whether RunMinigame may open the puzzle now.
    virtual bool CanRun() const { return Playable; }
    // Chance in 100 that the creation roll closes the puzzle.
    virtual int ClosedChance() const = 0;
    // The item on the same object, or null.
    Item* OwnItem() const;

  protected:
    // The kind's indicator field; null when the template has none.
    virtual engine::GameObject* IndicatorOf() const = 0;
    void ShowIndicator(bool on) const;
    // Clear Playable, hide the indicator and pay the reward: what every kind's Clean starts with.
    void PayReward(int amount);
    // Reports a solve to the tutorial when it runs.
    void TellTutorial() const;
    // Raises the security score when statistics are kept.
    static void AddSecurity(float n);
    // Stores this trigger in the host's field for its kind.
    virtual void StoreInHost() = 0;
    // After set-up left the puzzle playable (the suitcase picks its stickers).
    virtual void AfterSetUp() {}

    static constexpr int kReward = 10;

  private:
    bool pointerOver_ = false;
};

// The puzzle state saved per desk item: 1 a trigger that is playable, 0 one that is not, -1 none.
int PuzzleStateOf(const engine::GameObject& item);
// Applies a saved state before the item's first frame: 1 OpenMinigame, 0 CloseMinigame, others nothing.
void ApplyPuzzleState(engine::GameObject& item, int state);
// Plugs the puzzle state into the desk's save and load and the clean check into the customer's
// payment. Runs at start-up and again when a host wakes (harmless when already done).
void InstallMinigameHooks();

}  // namespace game
