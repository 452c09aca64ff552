/*
 * Counts the items handed over during the wait and settles up in Leave, which pays and scores only
 * if the count is above zero. Both methods need waiting_ to be set.
 */
#include "game/visitors/BlackMarketeer.h"

#include "engine/Registry.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/persistence/StatisticManager.h"

namespace game {

CLAIMDESK_COMPONENT(BlackMarketeer);

void BlackMarketeer::Describe(engine::Fields<BlackMarketeer>& f) {
    f.Base<WaitingVisitor>().Field("itemCount", &BlackMarketeer::itemCount);
}

void BlackMarketeer::GetItem(Item* item) {
    if (!item || !waiting_) return;
    const engine::Vec3 p = transform().position();
    item->StartDelete({p.x, p.y, 0});
    ++itemCount;
}

void BlackMarketeer::Leave() {
    if (!waiting_) return;
    // One item and five items both bring 50 and a single score point; with none he just walks out.
    if (itemCount > 0) {
        // One flat payment, however many items he took.
        if (GameManager* gm = GameManager::Instance) gm->CreateMoney(kPayment);
        if (StatisticManager* s = StatisticManager::Instance) {
            s->BlackMarketScore += 1;
            s->AchievementControl();
        }
    }
    WalkOut();
}

}  // namespace game
