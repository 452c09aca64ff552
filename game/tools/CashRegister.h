#pragma once
// A tool ability: the thief steals nothing.
#include "engine/Fields.h"
#include "game/tools/ToolAbilityBase.h"

namespace game {

class CashRegister : public ToolAbilityBase {
  public:
    static void Describe(engine::Fields<CashRegister>&) {}

  protected:
    void Apply(GameManager& gm) override;
};

}  // namespace game
