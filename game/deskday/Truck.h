#pragma once
// A delivery truck: carries one new item along its route ("Truck0".."Truck2") to a drop point on the
// belt and leaves it there when the route's event calls Arrived.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class Truck : public engine::Behaviour {
  public:
    bool Tutorial = false;  // placed in the tutorial scene: drives route Id at once
    int Id = 0;             // its route

    static void Describe(engine::Fields<Truck>& f);
    void Start() override;

    // Takes the load on board (as a child at local zero) and drives route id.
    void StartMove(int id, engine::GameObject* load);
    // Leaves the load where it is and goes (the truck drives off and is destroyed).
    void Arrived();

    // Seconds the truck still drives after dropping its load before it is gone.
    static constexpr float kLeaveSeconds = 1.4f;

  private:
    engine::Ref<engine::GameObject> load_;
    float loadDepth_ = 0;
    bool arrived_ = false;
};

}  // namespace game
