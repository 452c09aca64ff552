#pragma once
// A difficulty button's hover: it grows a little and the shared description shows its text.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class Configurator;

class GameModeHover : public engine::Behaviour {
  public:
    int LocalizationId = 0;
    engine::Ref<game::Configurator> Configurator;
    engine::Vec3 startScale{1, 1, 1};
    static constexpr int kIdleText = 71;
    static void Describe(engine::Fields<GameModeHover>& f);
    void Start() override;
    void OnPointerEnter(const engine::PointerEventData&) override;
    void OnPointerExit(const engine::PointerEventData&) override;

  private:
    engine::Routine Grow();
    engine::Routine Shrink();
    engine::RoutineId hover_ = 0;
};

}  // namespace game
