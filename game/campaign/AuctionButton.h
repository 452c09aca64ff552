#pragma once
// A price button of an auction slot: adds Amount (negative lowers) to the slot's price, never below 0.
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "game/campaign/AuctionGrid.h"

namespace game {

class AuctionButton : public engine::Behaviour {
  public:
    float Amount = 0;
    engine::Ref<AuctionGrid> Grid;

    static void Describe(engine::Fields<AuctionButton>& f);
    void OnPointerClick(const engine::PointerEventData& e) override;
    void Press();
};

}  // namespace game
