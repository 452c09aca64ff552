#pragma once
// The flying figure of the phone puzzle: lifted by each press during the flight, tilted by its
// vertical speed.
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace game {

class PhoneMinigame;

class PhoneMinigameBird : public engine::Behaviour {
  public:
    engine::Ref<PhoneMinigame> Manager;
    static constexpr float kLift = 9;  // units per second straight up
    static void Describe(engine::Fields<PhoneMinigameBird>& f);
    void Start() override;  // an unset Manager is the puzzle above
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

}  // namespace game
