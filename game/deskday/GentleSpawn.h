#pragma once
// Something the game lays on the desk by itself (a note, a money bundle) must not shove what already
// lies there, least of all onto the belt. It starts as a trigger and turns solid once nothing solid
// lies under it any more, or as soon as the player takes hold of it.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Collider2D;
}

namespace game {

class GentleSpawn : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<GentleSpawn>& f);
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnPointerDown(const engine::PointerEventData& e) override;

    // Still passing through what it was laid on.
    bool Settling() const { return settling_; }

  private:
    void Settle();
    engine::Ref<engine::Collider2D> col_;
    std::vector<engine::Ref<engine::Collider2D>> under_;  // solid shapes of moving bodies below it
    bool settling_ = false;
    int steps_ = 0;  // physics steps seen: contacts are known after the first
};

}  // namespace game
