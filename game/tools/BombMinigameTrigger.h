#pragma once
// The bomb's puzzle trigger: closed by the creation roll one time in five; defusing it pays, raises
// the security score and the bomb disappears where it lies.
#include "game/tools/MinigameManager.h"
#include "game/tools/MinigameTrigger.h"

namespace game {

class BombMinigameTrigger : public MinigameTrigger {
  public:
    engine::Ref<engine::GameObject> IndicatorObject;
    static void Describe(engine::Fields<BombMinigameTrigger>& f);
    int Kind() const override { return kBombMinigame; }
    int ClosedChance() const override { return 20; }
    // Pays, raises the security score and the item disappears where it lies.
    void Clean() override;

  protected:
    engine::GameObject* IndicatorOf() const override { return IndicatorObject.get(); }
    void StoreInHost() override;
};

}  // namespace game
