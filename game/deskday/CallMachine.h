#pragma once
// The call machine: dials the number of a note dropped on it, then rests for its cooldown.
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Routine.h"

namespace game {

class CallMachine : public engine::Behaviour {
  public:
    float Cooldown = 5;
    bool available = true;
    static void Describe(engine::Fields<CallMachine>& f);
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void SetAvailable();

  private:
    void Tint(bool busy);
    engine::Routine DrawIn(engine::Ref<engine::GameObject> note);
};

}  // namespace game
