#pragma once
// The troublemaker: wants one of a few particular items. Given one he leaves quietly, sprayed he
// leaves quietly; otherwise (nothing, or the wrong thing) he throws the rest of the desk about.
#include <string>
#include <vector>

#include "engine/Prefab.h"
#include "game/visitors/WaitingVisitor.h"

namespace engine {
class AudioClip;
}

namespace game {

class Item;

class Trouble : public WaitingVisitor {
  public:
    float MaxItemForce = 300;                 // largest push per axis when he scatters the desk
    std::vector<engine::Prefab*> LikedItems;  // item templates he accepts
    int takenItemId = -1;
    std::string think;                          // "" not satisfied, "t" got a liked item, "p" pepper-sprayed
    engine::AudioClip* ScatterSound = nullptr;  // the crash as the desk goes flying

    static void Describe(engine::Fields<Trouble>& f);
    void Arrived() override;
    void GetItem(Item* item) override;
    void PepperSpray();
    void Leave() override;

    // The liked item his bubble names: one lying on the desk if any, so the player can satisfy him.
    const Item* WantedItem() const;

  protected:
    std::string Line() const override;
};

}  // namespace game
