#pragma once
// A button of the shop scene, acting when the press that began on it is released: 0 leaves the shop,
// 1 switches the camera view, 2 opens the black market's information panel.
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class ShopButton : public engine::Behaviour {
  public:
    int32_t Id = 0;

    static void Describe(engine::Fields<ShopButton>& f);
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

    // The button's action, as a release over it performs it.
    void Press();

  private:
    bool pressed_ = false;
};

}  // namespace game
