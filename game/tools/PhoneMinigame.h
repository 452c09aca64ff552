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

}  // namespace game
