#pragma once
// The anger gauge: shows the game manager's anger level with a lag and ends the game when full.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Image;
class Canvas;
}  // namespace engine

namespace game {

class Thermometer : public engine::Behaviour {
  public:
    static Thermometer* Instance;
    engine::Ref<engine::Canvas> Canvas;
    engine::Ref<engine::Image> Slider;
    bool gameOvered = false;
    static constexpr float kStepPerFrame = 0.003f;

    static void Describe(engine::Fields<Thermometer>& f);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};

}  // namespace game
