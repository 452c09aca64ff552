#pragma once
// The money display: shows the balance every 0.1 s and ends the game once when it goes below zero.
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace game {

class Banknote : public engine::Behaviour {
  public:
    static Banknote* Instance;
    engine::Ref<engine::GameObject> Text;
    bool onceGameOver = false;
    static void Describe(engine::Fields<Banknote>& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ShowMoney();

    // Where a floating text about the balance starts: just above the display, so that it covers
    // neither the amount nor the register and the spray can below, and rises over the wall behind.
    // Without a display, `fallback`.
    static engine::Vec3 TextPosition(engine::Vec3 fallback);
    static constexpr float kTextLift = 1.0f;
};

}  // namespace game
