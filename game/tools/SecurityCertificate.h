#pragma once
// A tool ability: higher pay (percent points of MoneyMultiplier).
#include "engine/Fields.h"
#include "game/tools/ToolAbilityBase.h"

namespace game {

class SecurityCertificate : public ToolAbilityBase {
  public:
    float MoneyMultiplier = 0;
    static void Describe(engine::Fields<SecurityCertificate>& f);

  protected:
    void Apply(GameManager& gm) override;
};

}  // namespace game
