#pragma once
// A collected item at the black market: carried like a desk item, sold in the basket for a fifth of
// its value or laid on an auction slot. Made from the desk item's template (ShopManager::MakeShopItem).
#include <cstdint>
#include <string>

#include "game/deskday/DeskMovement.h"

namespace game {

class ShopItem : public DeskMovement {
  public:
    int32_t ItemId = 0;
    std::string ItemName;
    float ItemValue = 0;

    static void Describe(engine::Fields<ShopItem>& f);

    void OnDestroy() override;
    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;

    // Shrinks, darkens and flies towards target, then the object is gone (0.8 s at the latest).
    void StartDelete(engine::Vec3 target);

  protected:
    const char* DragLayer() const override;
    const char* RestLayer() const override;
};

// The leaving effect of everything the basket takes, shop items and bought tools alike.
engine::Routine ShopDelete(DeskMovement& m, engine::Vec3 target);

}  // namespace game
