/*
 * Draws a picture for each sticker by rarity, once after set-up and again at every opening.
 * Opening makes the suitcase unsolved, and Clean marks it solved, which makes CanRun false, then
 * pays the reward, raises the score and tells the tutorial.
 */
#include "game/tools/SuitcaseMinigameTrigger.h"

#include "engine/Random.h"
#include "engine/Registry.h"
#include "game/deskday/Sticker.h"
#include "game/deskday/StickerManager.h"
#include "game/persistence/StatisticManager.h"

namespace game {

CLAIMDESK_COMPONENT(SuitcaseMinigameTrigger);

void SuitcaseMinigameTrigger::Describe(engine::Fields<SuitcaseMinigameTrigger>& f) {
    using T = SuitcaseMinigameTrigger;
    f.Base<MinigameTrigger>()
        .Field("Indicator", &T::Indicator)
        .Field("IsClean", &T::IsClean)
        .Field("Id", &T::Id)
        .Field("Stickers", &T::Stickers);
}

void SuitcaseMinigameTrigger::StoreInHost() {
    // The manager must already exist here, as Instance is used without a null check.
    MinigameManager::Instance->SuitcaseItem = this;
}

void SuitcaseMinigameTrigger::OpenMinigame() {
    MinigameTrigger::OpenMinigame();
    IsClean = false;
    PickStickers();
}

void SuitcaseMinigameTrigger::Clean() {
    IsClean = true;
    PayReward(kReward);
    // The score is skipped when there is no statistics manager; the reward has been paid by then.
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
            index = engine::Random::Range(0, n);
            const int a = engine::Random::Range(0, 100);
            // A rarity of 30 accepts rolls from 0 to 30, and a rejected roll draws a new picture
            // too, so higher rarities turn up more often. An index past the end of Rarities is
            // rejected before it is read.
            if (index < static_cast<int>(st->Rarities.size()) && a <= st->Rarities[index]) break;
        }
        st->SetSticker(index);
    }
}

}  // namespace game
