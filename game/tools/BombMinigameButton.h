#pragma once
// A code button of the bomb's lock: each press switches it between 0 and 1 and checks the code.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class BombMinigame;

class BombMinigameButton : public engine::Behaviour {
  public:
    int Number = 0;  // 0 or 1, shown on the first child's text
    static void Describe(engine::Fields<BombMinigameButton>& f);
    void Start() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void Press();

  private:
    void ShowNumber() const;
    BombMinigame* Owner() const;
};

}  // namespace game
