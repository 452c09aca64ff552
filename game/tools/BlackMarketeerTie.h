#pragma once
// A tool ability: switches on the game manager's EasyBlackMinigames.
#include "engine/Fields.h"
#include "game/tools/ToolAbilityBase.h"

namespace game {

class BlackMarketeerTie : public ToolAbilityBase {
  public:
    static void Describe(engine::Fields<BlackMarketeerTie>&) {}

  protected:
    void Apply(GameManager& gm) override;
};

}  // namespace game
