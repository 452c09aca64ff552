#pragma once
// A tool ability: switches on the game manager's AutoMinigame.
#include "engine/Fields.h"
#include "game/tools/ToolAbilityBase.h"

namespace game {

class SecurityGuardBadge : public ToolAbilityBase {
  public:
    engine::Ref<engine::Collider2D> Open, Close;  // the exhibit's open and closed shapes in the shop
    static void Describe(engine::Fields<SecurityGuardBadge>& f);
    void Start() override;

  protected:
    void Apply(GameManager& gm) override;
};

}  // namespace game
