#pragma once
// The conveyor: its trigger area keeps the desk's two inventories (ids on the belt, items off it),
// runs the belt animation and its sounds, and throws away what is left on it when a wave comes.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class SkeletonAnimation;
class SpriteRenderer;
class AudioSource;
}  // namespace engine

namespace game {

class Item;

class Incoming : public engine::Behaviour {
  public:
    static Incoming* Instance;
    std::vector<engine::Ref<Item>> Items;  // on the belt, in arrival order; parallel to ItemsOnIncoming
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    // The stripe along the belt's desk side where its catching area begins; it lights up while an
    // item in hand is over the belt (let go there, it goes with the next wave).
    engine::Ref<engine::SpriteRenderer> EdgeMark;

    static void Describe(engine::Fields<Incoming>& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    // Runs the belt for a second: motor sound, animation "action".
    void Action();
    // Stops the belt where it stands.
    void Idle();
    // The conveyor's own rattle.
    void Shake();
    // Counts an item as off the belt, as its shape leaving the area does.
    void TakeOff(Item* item);
    // Throws away everything on the belt (each counts as a lost item).
    void DestroyItems();

  private:
    engine::Routine CleanUp();
};

}  // namespace game
