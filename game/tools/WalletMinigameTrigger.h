#pragma once
// The wallet's puzzle trigger: closed by the creation roll half the time; solving it pays.
#include "game/tools/MinigameManager.h"
#include "game/tools/MinigameTrigger.h"

namespace game {

class WalletMinigameTrigger : public MinigameTrigger {
  public:
    engine::Ref<engine::GameObject> IndicatorObject;
    static void Describe(engine::Fields<WalletMinigameTrigger>& f);
    int Kind() const override { return kWalletMinigame; }
    int ClosedChance() const override { return 50; }
    void Clean() override;

  protected:
    engine::GameObject* IndicatorOf() const override { return IndicatorObject.get(); }
    void StoreInHost() override;
};

}  // namespace game
