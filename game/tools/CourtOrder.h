#pragma once
// A tool ability: days without house money no longer end the game; in place before the day-start
// check.
#include "engine/Fields.h"
#include "game/tools/ToolAbilityBase.h"

namespace game {

class CourtOrder : public ToolAbilityBase {
  public:
    static void Describe(engine::Fields<CourtOrder>&) {}

  protected:
    float Delay() const override { return -1; }
    void Apply(GameManager& gm) override;
};

}  // namespace game
