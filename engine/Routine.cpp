#include "engine/Routine.h"

#include <exception>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an exception");
    }
}

WaitAwaiter Seconds(float seconds) {
    return {Wait{WaitKind::Seconds, Time::time + seconds, Time::CurrentFrameForWaits(), {}}};
}
WaitAwaiter RealSeconds(float seconds) {
    return {Wait{WaitKind::RealSeconds, Time::unscaledTime + seconds, Time::CurrentFrameForWaits(), {}}};
}
WaitAwaiter NextFrame() { return {Wait{WaitKind::NextFrame, 0, Time::CurrentFrameForWaits(), {}}}; }
WaitAwaiter EndOfFrame() { return {Wait{WaitKind::EndOfFrame, 0, Time::frameCount - 1, {}}}; }
WaitAwaiter Until(std::function<bool()> predicate) {
    return {Wait{WaitKind::Until, 0, Time::CurrentFrameForWaits(), std::move(predicate)}};
}

}  // namespace engine
