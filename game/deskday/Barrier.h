#pragma once
// A solid shape in front of a counter slot that sends carried objects of the switched-on kinds back
// to where they were picked up.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class DeskMovement;

class Barrier : public engine::Behaviour {
  public:
    bool Item = false;
    bool Tool = false;
    bool Note = false;
    bool GeneralMovement = false;
    bool ShopItem = false;

    static void Describe(engine::Fields<Barrier>& f);
    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;
    void OnCollisionExit2D(const engine::Collision2D& c) override;
    void FixedUpdate() override;

    // True when this barrier sends that object back.
    bool Refuses(const engine::GameObject& go) const;

  private:
    void Check(DeskMovement& m);
    // Movable objects touching the barrier: one dropped while already touching it gets no new contact.
    std::vector<engine::Ref<DeskMovement>> touching_;
};

}  // namespace game
