#pragma once
// The shop's basket: a tool dropped in is bought (one a visit, if the money suffices), a collected
// item dropped in is sold for a fifth of its value.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class AudioClip;
}

namespace game {

class Tool;
class ShopItem;

class MarketBasket : public engine::Behaviour {
  public:
    engine::AudioClip* ErrorSound = nullptr;
    engine::AudioClip* BuySound = nullptr;  // rung on a purchase instead of the floating text's own sound

    static void Describe(engine::Fields<MarketBasket>& f);
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // Desk extensions raise the desk level and mark their purchase entry so the desk sets out no object.
    void DeskControl(const Tool& tool);

    static constexpr int kSaleShare = 5;  // an item sells for its value / 5

  private:
    void Sell(ShopItem& item);
    void Buy(Tool& tool);
    void Refuse(Tool& tool, int textId);
    void ClearShelfLabels(const Tool& tool);
};

}  // namespace game
