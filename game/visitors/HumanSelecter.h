#pragma once
// A small trigger that follows the pointer and tells the desk which receiver (customer or visitor)
// is under it, so a dropped item goes to that one; it also opens the collection bag under a carried
// item.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class HumanSelecter : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<HumanSelecter>&) {}
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
};

}  // namespace game
