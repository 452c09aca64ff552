#pragma once
// The phone's puzzle trigger: closed by the creation roll half the time; solving it pays.
#include "game/tools/MinigameManager.h"
#include "game/tools/MinigameTrigger.h"

namespace game {

class PhoneMinigameTrigger : public MinigameTrigger {
  public:
    engine::Ref<engine::GameObject> IndicatorObject;
    static void Describe(engine::Fields<PhoneMinigameTrigger>& f);
    int Kind() const override { return kPhoneMinigame; }
    int ClosedChance() const override { return 50; }
    void Clean() override;

  protected:
    engine::GameObject* IndicatorOf() const override { return IndicatorObject.get(); }
    void StoreInHost() override;
};

}  // namespace game
