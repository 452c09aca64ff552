/*
 * Turns a press and release of pointer button 0 into one ShopManager call chosen by Id.
 * OnPointerDown arms pressed_ and OnPointerUp spends it, so a release without its own press does
 * nothing; an unknown Id is ignored.
 */
#include "game/campaign/ShopButton.h"

#include "engine/Registry.h"
#include "game/campaign/ShopManager.h"

namespace game {

CLAIMDESK_COMPONENT(ShopButton);

void ShopButton::Describe(engine::Fields<ShopButton>& f) {
    f.Field("Id", &ShopButton::Id).Method("Press", &ShopButton::Press);
}

void ShopButton::OnPointerDown(const engine::PointerEventData& e) {
    if (e.button == 0) pressed_ = true;
}

void ShopButton::OnPointerUp(const engine::PointerEventData& e) {
    if (e.button != 0 || !pressed_) return;
    pressed_ = false;
    Press();
}

void ShopButton::Press() {
    ShopManager* shop = ShopManager::Instance;
    if (!shop) return;
    if (Id == 0)
        shop->ExitBtn();
    else if (Id == 1)
        shop->ChangeBtn();
    else if (Id == 2)
        shop->OpenInfoPanel();
}

}  // namespace game
