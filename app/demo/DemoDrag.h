#pragma once
// Demo scene: lets the player pull a physics body around with the pointer (a spring toward it).
#include "engine/Physics.h"
#include "engine/Registry.h"

namespace app {

class DemoDrag : public engine::Behaviour {
  public:
    float strength = 12;  // velocity per unit of distance to the pointer
    static void Describe(engine::Fields<DemoDrag>& f) { f.Field("strength", &DemoDrag::strength); }
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

  private:
    engine::Vec2 grab_{};
};

}  // namespace app
