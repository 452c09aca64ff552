#pragma once
// A tool ability: seconds added to the day; in place before the clock starts.
#include "engine/Fields.h"
#include "game/tools/ToolAbilityBase.h"

namespace game {

class WallClock : public ToolAbilityBase {
  public:
    float TimeAddition = 0;
    static void Describe(engine::Fields<WallClock>& f);

  protected:
    float Delay() const override { return 0; }
    void Apply(GameManager& gm) override;
};

}  // namespace game
