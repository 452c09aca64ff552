/*
 * Clicks with button 0 go through Press, which changes the linked slot's price and then plays the
 * object's AudioSource, if any.
 */
#include "game/campaign/AuctionButton.h"

#include "engine/AudioSource.h"
#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(AuctionButton);

void AuctionButton::Describe(engine::Fields<AuctionButton>& f) {
    f.Field("Amount", &AuctionButton::Amount)
        .Field("Grid", &AuctionButton::Grid)
        .Method("Press", &AuctionButton::Press);
}

void AuctionButton::OnPointerClick(const engine::PointerEventData& e) {
    if (e.button == 0) Press();
}

void AuctionButton::Press() {
    AuctionGrid* grid = Grid.get();
    if (!grid) return;
    grid->SetCost(Amount);
    // SetCost adds its argument but treats 0 as a reset: price 5 with Amount -10 gives -5, then
    // this call makes it 0.
    if (grid->Amount < 0) grid->SetCost(0);
    if (auto* click = GetComponent<engine::AudioSource>()) click->Play();
}

}  // namespace game
