#pragma once
// The phone puzzle: a flying game on the phone's screen. The first press starts the flight, every
// press lifts the bird; touching a barrier loses, reaching the goal wins.
#include "engine/Fields.h"
#include "engine/Object.h"
#include "game/tools/Minigame.h"

namespace game {

class PhoneMinigame : public Minigame {
  public:
    engine::Ref<engine::GameObject> Phone;  // the phone frame (animator)
    engine::Ref<engine::GameObject> Bird;   // body kinematic until the flight starts
    engine::Ref<engine::GameObject> Mark;   // the start hint
    bool IsPlaying = false;
    bool playOnce = false;  // read when the flight would start; false in the template

    static void Describe(engine::Fields<PhoneMinigame>& f);
    void Update() override;
    // The flight's result: 1 won, anything else lost. Only the first result counts.
    void GameControl(int result);
    bool Decided() const { return decided_; }

  private:
    bool decided_ = false;
};

// The flying figure: lifted by each press during the flight, tilted by its vertical speed.
class PhoneMinigameBird : public engine::Behaviour {
  public:
    engine::Ref<PhoneMinigame> Manager;
    static constexpr float kLift = 9;  // units per second straight up
    static void Describe(engine::Fields<PhoneMinigameBird>& f);
    void Start() override;  // an unset Manager is the puzzle above
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

// A pipe: placed up or down at random when it starts, then slides left during the flight. Hidden
// while it is outside the phone's screen.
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

// The goal: slides with the pipes; reaching it wins.
class PhoneMinigameFinish : public PhoneMinigamePipe {
  public:
    static void Describe(engine::Fields<PhoneMinigameFinish>& f);
    void Start() override;
};

// A collider that ends the flight with failure.
class PhoneMinigameBarrier : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<PhoneMinigameBarrier>&) {}
};

// Follows a target's x, y and rotation from outside the hierarchy, keeping its own depth.
class PhonePositioner : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> target;
    static void Describe(engine::Fields<PhonePositioner>& f);
    void Start() override;
    void Update() override;
};

}  // namespace game
