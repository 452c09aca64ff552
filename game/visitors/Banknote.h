#pragma once
// The money display: shows the balance every 0.1 s and ends the game once when it goes below zero.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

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
};

}  // namespace game
