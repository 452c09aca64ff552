#pragma once
// Demo scene: sweeps an image's fill amount up and down, so bars and gauges can be seen working.
#include "engine/Registry.h"
#include "engine/UI.h"

namespace app {

class DemoMeter : public engine::Behaviour {
  public:
    float period = 3;  // seconds for a full sweep up and down
    engine::Ref<engine::Image> target;
    engine::Ref<engine::Text> label;
    static void Describe(engine::Fields<DemoMeter>& f);
    void Start() override;

  private:
    engine::Routine Sweep();
};

}  // namespace app
