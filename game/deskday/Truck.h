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
    // A press on the riding load takes it off: it is in play where it is, and the truck drives on
    // empty. Nothing happens once the load is off.
    void Release();
    // The truck carrying this object, if it still rides one.
    static Truck* Carrying(const engine::GameObject& load);

    // Seconds the truck still drives after dropping its load before it is gone.
    static constexpr float kLeaveSeconds = 1.4f;

  private:
    engine::GameObject* FindLoad() const;
    // Puts the riding load into the world where it is; false when it rides no more.
    bool Detach();
    engine::Ref<engine::GameObject> load_;
    float loadDepth_ = 0;
    int loadLayer_ = -1;  // the load's layer before it rode (it rides on one that touches nothing)
    bool arrived_ = false;
};

}  // namespace game
