#pragma once
// One auction slot at the black market: a shop item laid on it gets an asking price, set with the
// slot's price buttons; the listing is settled on the next visit.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class ShopItem;

class AuctionGrid : public engine::Behaviour {
  public:
    engine::Ref<ShopItem> Item;                          // the item lying on the slot, or none
    engine::Ref<engine::GameObject> Cost;                // text showing the asking price
    engine::Ref<engine::SpriteRenderer> SpriteRenderer;  // the slot's picture; shows a sold item
    float Amount = 0;                                    // the asking price
    std::vector<engine::Ref<engine::GameObject>> Buttons;

    static void Describe(engine::Fields<AuctionGrid>& f);
    void Start() override;
    void LateUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    // 0 clears the price; anything else is added to it.
    void SetCost(float a);
    void SetSprite(engine::Sprite* picture);
    // Lays an item on the empty slot (an unsold listing coming back, or a drop).
    void Take(ShopItem& item);

  private:
    void ShowButtons(bool on);
    // What the slot showed before an item came (a sale's picture, price and stamp, or the empty
    // slot's own look); an item only passing over must not wipe it.
    struct Look {
        engine::Color color{1, 1, 1, 1};
        std::string cost;
        bool stamp = false;
    };
    Look before_;
};

}  // namespace game
