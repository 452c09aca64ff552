#pragma once
// A pipe of the phone puzzle: placed up or down at random when it starts, then slides left during
// the flight. Hidden while it is outside the phone's screen.
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace game {

class PhoneMinigame;

class PhoneMinigamePipe : public engine::Behaviour {
  public:
    engine::Ref<PhoneMinigame> Manager;
    static constexpr float kRange = 6.2f;  // local units up or down
    static constexpr float kSpeed = 4;     // local units per second
    float ScreenHalfWidth = 0;  // world half width of the screen around the puzzle; 0: always shown
    static void Describe(engine::Fields<PhoneMinigamePipe>& f);
    void Start() override;
    void Update() override;

  protected:
    void Slide();
    bool randomHeight_ = true;
};

}  // namespace game
