/*
 * Gives each of the six puzzle kinds its host field and its reward. RunMinigame calls StoreInHost
 * before the puzzle opens, and the host calls Clean once it is solved. Each Clean pays through
 * PayReward, and some kinds add a score, a deletion or a report to the tutorial. In the kinds that
 * have IsClean, OpenMinigame lowers the flag and Clean raises it.
 */
#include "game/tools/MinigameTriggers.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/StickerManager.h"
#include "game/persistence/StatisticManager.h"

namespace game {

CLAIMDESK_COMPONENT(BombMinigameTrigger);
CLAIMDESK_COMPONENT(CleaningMinigameTrigger);
CLAIMDESK_COMPONENT(PhoneMinigameTrigger);
CLAIMDESK_COMPONENT(WalletMinigameTrigger);
CLAIMDESK_COMPONENT(SignatureMinigameTrigger);
CLAIMDESK_COMPONENT(SuitcaseMinigameTrigger);

namespace {
void AddSecurity(float n) {
    // With no StatisticManager the points are dropped, and the rest of the reward still goes
    // through.
    if (StatisticManager* s = StatisticManager::Instance) s->SecurityScore += n;
}
}  // namespace

// --- bomb ---

void BombMinigameTrigger::Describe(engine::Fields<BombMinigameTrigger>& f) {
    f.Base<MinigameTrigger>().Field("IndicatorObject", &BombMinigameTrigger::IndicatorObject);
}

void BombMinigameTrigger::StoreInHost() {
    // Instance needs no check here or in the other kinds as long as the call comes through
    // RunMinigame, which has just tested it.
    MinigameManager::Instance->BombItem = this;
}

void BombMinigameTrigger::Clean() {
    // Clears Playable before the deletion starts, so the bomb is no longer offered while it is
    // going away.
    PayReward(kReward);
    AddSecurity(1);
    // The defused bomb goes where it lies.
    if (Item* it = OwnItem()) it->StartDelete(it->transform().position());
}

// --- cleaning ---

void CleaningMinigameTrigger::Describe(engine::Fields<CleaningMinigameTrigger>& f) {
    using T = CleaningMinigameTrigger;
    f.Base<MinigameTrigger>()
        .Field("Indicator", &T::Indicator)
        .Field("IsClean", &T::IsClean)
        .Field("Id", &T::Id);
}

void CleaningMinigameTrigger::StoreInHost() {
    MinigameManager::Instance->CleaningItem = this;
}

void CleaningMinigameTrigger::OpenMinigame() {
    MinigameTrigger::OpenMinigame();
    // From here CleanCheck answers false for this item, until Clean or CloseMinigame raises the
    // flag.
    IsClean = false;
}

void CleaningMinigameTrigger::CloseMinigame() {
    MinigameTrigger::CloseMinigame();
    // Start also gets here when the roll closes the puzzle. An item that offers no cleaning puzzle
    // must count as clean, or the customer's check would refuse it with no way for the player to
    // put that right.
    IsClean = true;
}

void CleaningMinigameTrigger::Clean() {
    IsClean = true;
    PayReward(kReward);
    // Reported last, so the tutorial's handler finds the item already clean and paid.
    TellTutorial();
}

// --- phone ---

void PhoneMinigameTrigger::Describe(engine::Fields<PhoneMinigameTrigger>& f) {
    f.Base<MinigameTrigger>().Field("IndicatorObject", &PhoneMinigameTrigger::IndicatorObject);
}

void PhoneMinigameTrigger::StoreInHost() {
    MinigameManager::Instance->PhoneItem = this;
}

void PhoneMinigameTrigger::Clean() {
    PayReward(kReward);
}

// --- wallet ---

void WalletMinigameTrigger::Describe(engine::Fields<WalletMinigameTrigger>& f) {
    f.Base<MinigameTrigger>().Field("IndicatorObject", &WalletMinigameTrigger::IndicatorObject);
}

void WalletMinigameTrigger::StoreInHost() {
    MinigameManager::Instance->WalletItem = this;
}

void WalletMinigameTrigger::Clean() {
    PayReward(kReward);
}

// --- signature ---

void SignatureMinigameTrigger::Describe(engine::Fields<SignatureMinigameTrigger>& f) {
    using T = SignatureMinigameTrigger;
    f.Base<MinigameTrigger>().Field("Indicator", &T::Indicator).Field("IsClean", &T::IsClean);
}

void SignatureMinigameTrigger::StoreInHost() {
    MinigameManager::Instance->SignatureItem = this;
}

void SignatureMinigameTrigger::OpenMinigame() {
    MinigameTrigger::OpenMinigame();
    // CleanCheck looks only at the cleaning trigger, so this flag does not hold up a customer's
    // payment.
    IsClean = false;
}

void SignatureMinigameTrigger::Clean() {
    IsClean = true;
    PayReward(kReward);
    AddSecurity(1);
}

// --- suitcase ---

void SuitcaseMinigameTrigger::Describe(engine::Fields<SuitcaseMinigameTrigger>& f) {
    using T = SuitcaseMinigameTrigger;
    f.Base<MinigameTrigger>()
        .Field("Indicator", &T::Indicator)
        .Field("IsClean", &T::IsClean)
        .Field("Id", &T::Id)
        .Field("Stickers", &T::Stickers);
}

void SuitcaseMinigameTrigger::StoreInHost() {
    MinigameManager::Instance->SuitcaseItem = this;
}

void SuitcaseMinigameTrigger::OpenMinigame() {
    MinigameTrigger::OpenMinigame();
    IsClean = false;
    // After an outside order Start returns before AfterSetUp, so the stickers have to be picked
    // here.
    PickStickers();
}

void SuitcaseMinigameTrigger::Clean() {
    IsClean = true;
    PayReward(kReward);
    if (StatisticManager* s = StatisticManager::Instance) s->BlackMarketScore += 1;
    TellTutorial();
}

void SuitcaseMinigameTrigger::PickStickers() {
    for (const engine::Ref<Sticker>& ref : Stickers) {
        Sticker* st = ref.get();
        if (!st || st->Sprites.empty()) continue;  // nothing to draw from
        const int n = static_cast<int>(st->Sprites.size());
        int index = 0;
        // A picture whose rarity is missing is never accepted; give up after a bounded number of draws
        // rather than hang, keeping the last one drawn.
        for (int tries = 0; tries < 10000; ++tries) {
            // Picture and chance are both drawn again after a refusal, so each picture's share
            // follows its rarity. With rarities 80 and 20, the first passes on draws 0 to 80 and
            // the second on 0 to 20, so the first comes up about four times as often.
            index = engine::Random::Range(0, n);
            const int a = engine::Random::Range(0, 100);
            // The size test must stand first, because Rarities may be shorter than Sprites. A
            // rarity of 0 still passes on a draw of 0, so it makes a picture very rare rather than
            // impossible.
            if (index < static_cast<int>(st->Rarities.size()) && a <= st->Rarities[index]) break;
        }
        st->SetSticker(index);
    }
}

}  // namespace game
