#pragma once
// A pointing hand that shows a new player what to do in a puzzle; it goes at the first press.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class PuzzleHint : public engine::Behaviour {
  public:
    float Delay = 0;  // seconds before the hand appears, so a quick player never sees it
    static void Describe(engine::Fields<PuzzleHint>& f);
    void Start() override;
    void Update() override;

  private:
    void Show();
};

}  // namespace game
