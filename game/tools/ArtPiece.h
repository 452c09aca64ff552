#pragma once
// A tool ability: longer customer patience (percent points of WaitMultiplier).
#include "engine/Fields.h"
#include "game/tools/ToolAbilityBase.h"

namespace game {

class ArtPiece : public ToolAbilityBase {
  public:
    float WaitMultiplier = 0;
    static void Describe(engine::Fields<ArtPiece>& f);

  protected:
    void Apply(GameManager& gm) override;
};

}  // namespace game
