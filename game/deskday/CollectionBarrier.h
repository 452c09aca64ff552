#pragma once
// The collection bag's area: a main area lists the items lying in it; a secondary area (Main off)
// reports to the main area of its parent object.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class Item;

class CollectionBarrier : public engine::Behaviour {
  public:
    bool Main = true;
    std::vector<engine::Ref<Item>> List;  // items inside (main areas only)

    static void Describe(engine::Fields<CollectionBarrier>& f);
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    void Add(Item* item);
    void Remove(Item* item);
    bool Contains(const Item* item) const;

  private:
    CollectionBarrier* Target();
};

}  // namespace game
