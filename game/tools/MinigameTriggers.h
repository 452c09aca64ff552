#pragma once
// The six puzzle triggers: how often each is playable when the item appears, what else opening needs
// and what solving pays.
#include <vector>

#include "game/tools/MinigameManager.h"
#include "game/tools/MinigameTrigger.h"

namespace game {

class Sticker;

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
