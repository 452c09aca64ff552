#pragma once
// A tool ability: more tips (percent points of TipPossibility).
#include "engine/Fields.h"
#include "game/tools/ToolAbilityBase.h"

namespace game {

class TipBox : public ToolAbilityBase {
  public:
    float TipPossibility = 0;
    static void Describe(engine::Fields<TipBox>& f);

  protected:
    void Apply(GameManager& gm) override;
};

}  // namespace game
