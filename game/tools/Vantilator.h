#pragma once
// A tool ability: anger rises more slowly (percent points taken off SatisfactionMultiplier; may go
// below zero).
#include "engine/Fields.h"
#include "game/tools/ToolAbilityBase.h"

namespace game {

class Vantilator : public ToolAbilityBase {
  public:
    float SatisfactionMultiplier = 0;
    static void Describe(engine::Fields<Vantilator>& f);

  protected:
    void Apply(GameManager& gm) override;
};

}  // namespace game
