#pragma once
// The suitcase's puzzle trigger: never closed by the creation roll; its stickers are drawn anew
// whenever it opens, and peeling them all pays and raises the black-market score.
#include <vector>

#include "game/tools/MinigameManager.h"
#include "game/tools/MinigameTrigger.h"

namespace game {

class Sticker;

class SuitcaseMinigameTrigger : public MinigameTrigger {
  public:
    engine::Ref<engine::GameObject> Indicator;
    bool IsClean = false;
    int Id = 0;  // the suitcase picture and sticker layout of the suitcase puzzle
    std::vector<engine::Ref<Sticker>> Stickers;
    static void Describe(engine::Fields<SuitcaseMinigameTrigger>& f);
    int Kind() const override { return kSuitcaseMinigame; }
    int ClosedChance() const override { return 0; }
    bool CanRun() const override { return Playable && !IsClean; }
    // Also draws the stickers anew.
    void OpenMinigame() override;
    void Clean() override;
    // Each sticker draws a picture until its rarity accepts it.
    void PickStickers();

  protected:
    engine::GameObject* IndicatorOf() const override { return Indicator.get(); }
    void StoreInHost() override;
    void AfterSetUp() override { PickStickers(); }
};

}  // namespace game
