#pragma once
// A tool ability: a quick-service bonus (money added at full patience).
#include "engine/Fields.h"
#include "game/tools/ToolAbilityBase.h"

namespace game {

class Stopwatch : public ToolAbilityBase {
  public:
    float MoneyAddition = 0;
    engine::Ref<engine::Collider2D> Open, Close;  // the exhibit's open and closed shapes in the shop
    static void Describe(engine::Fields<Stopwatch>& f);
    void Start() override;

  protected:
    void Apply(GameManager& gm) override;
};

}  // namespace game
