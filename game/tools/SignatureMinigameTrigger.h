#pragma once
// The form's signing puzzle trigger: never closed by the creation roll; signing pays and raises the
// security score.
#include "game/tools/MinigameManager.h"
#include "game/tools/MinigameTrigger.h"

namespace game {

class SignatureMinigameTrigger : public MinigameTrigger {
  public:
    engine::Ref<engine::GameObject> Indicator;
    bool IsClean = false;
    static void Describe(engine::Fields<SignatureMinigameTrigger>& f);
    int Kind() const override { return kSignatureMinigame; }
    int ClosedChance() const override { return 0; }
    bool CanRun() const override { return Playable && !IsClean; }
    void OpenMinigame() override;
    void Clean() override;

  protected:
    engine::GameObject* IndicatorOf() const override { return Indicator.get(); }
    void StoreInHost() override;
};

}  // namespace game
