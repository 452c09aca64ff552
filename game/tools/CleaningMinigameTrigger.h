#pragma once
// The cleaning puzzle trigger of a dirty item: closed by the creation roll half the time; the item
// is clean once solved, or when it has no puzzle.
#include "game/tools/MinigameManager.h"
#include "game/tools/MinigameTrigger.h"

namespace game {

class CleaningMinigameTrigger : public MinigameTrigger {
  public:
    engine::Ref<engine::GameObject> Indicator;
    bool IsClean = false;  // solved, or nothing to clean
    int Id = 0;            // the item's picture in the cleaning puzzle
    static void Describe(engine::Fields<CleaningMinigameTrigger>& f);
    int Kind() const override { return kCleaningMinigame; }
    int ClosedChance() const override { return 50; }
    bool CanRun() const override { return Playable && !IsClean; }
    void OpenMinigame() override;
    // An item without a cleaning puzzle counts as clean.
    void CloseMinigame() override;
    void Clean() override;

  protected:
    engine::GameObject* IndicatorOf() const override { return Indicator.get(); }
    void StoreInHost() override;
};

}  // namespace game
