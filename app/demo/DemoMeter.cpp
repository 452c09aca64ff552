/*
 * Runs an endless coroutine that moves an image's fill and a percent label up and down with the
 * game clock.
 */
#include "app/demo/DemoMeter.h"

#include <cmath>

#include "engine/Time.h"

namespace app {

CLAIMDESK_COMPONENT(DemoMeter);

void DemoMeter::Describe(engine::Fields<DemoMeter>& f) {
    f.Field("period", &DemoMeter::period)
        .Field("target", &DemoMeter::target)
        .Field("label", &DemoMeter::label);
}

void DemoMeter::Start() {
    StartRoutine(Sweep());
}

engine::Routine DemoMeter::Sweep() {
    for (;;) {
        float phase = static_cast<float>(std::fmod(engine::Time::time, period) / period);
        // With period 3, time 0.75 gives phase 0.25 and amount 0.5; time 2.25 gives phase 0.75 and
        // again 0.5.
        float amount = phase < 0.5f ? phase * 2 : 2 - phase * 2;
        if (target) target->fillAmount = amount;
        if (label) label->text = std::to_string(static_cast<int>(amount * 100)) + "%";
        co_await engine::NextFrame();
    }
}

}  // namespace app
