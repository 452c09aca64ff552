#pragma once
// A payment waiting on the desk: tapped, it flies to the money display and books its amount there.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Text;
}

namespace game {

class PayMoney : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Text;  // shows "+" and the amount
    int Amount = 0;
    float Speed = 12;  // world units per second
    bool move = false;
    static constexpr float kArrivalDistance = 0.2f;

    static void Describe(engine::Fields<PayMoney>& f);
    void ShowMoney(int amount);
    void AddMoney();
    void OnPointerDown(const engine::PointerEventData&) override;
    void Update() override;
};

}  // namespace game
