#pragma once
// The base of every receiver of a handed item (customers, special visitors): one operation.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class Item;

class ItemCollecter : public engine::Behaviour {
  public:
    // Receives an item the player dropped on this object; the base does nothing.
    virtual void GetItem(Item* item);
    static void Describe(engine::Fields<ItemCollecter>&) {}
};

}  // namespace game
