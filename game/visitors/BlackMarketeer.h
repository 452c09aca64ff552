#pragma once
// The black marketeer: takes whatever he is handed while he waits, and when his time is up pays one
// flat sum if he got anything at all.
#include "game/visitors/WaitingVisitor.h"

namespace game {

class BlackMarketeer : public WaitingVisitor {
  public:
    int itemCount = 0;
    static constexpr int kPayment = 50;

    static void Describe(engine::Fields<BlackMarketeer>& f);
    void GetItem(Item* item) override;
    void Leave() override;
};

}  // namespace game
