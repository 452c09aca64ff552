/*
 * Supplies the memory for routine frames and builds the waits that routines suspend on. A frame's
 * size picks a size class; operator new pops a block from that class's free list and operator
 * delete pushes it back, both under the pool's lock. The wait builders only record a deadline or
 * predicate and a frame number; whoever steps the routine decides when the wait is over.
 */
#include "Routine.h"

#include <exception>
#include <mutex>

#include "Log.h"
#include "Time.h"

namespace engine {

namespace {
// Free blocks by size class (64-byte steps); bigger frames go straight to the heap. Never freed:
// frames may be released during static destruction.
constexpr std::size_t kStep = 64, kClasses = 32;

struct FramePool {
    std::mutex lock;
    void* free[kClasses] = {};
};

FramePool& Pool() {
    static FramePool* pool = new FramePool;
    return *pool;
}

std::size_t ClassOf(std::size_t size) {
    // 64 bytes give class 0, 65 give 1 and 2048 give 31; 2049 give 32, which is past the table.
    return (size + kStep - 1) / kStep - 1;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    auto& pool = Pool();
    {
        std::lock_guard<std::mutex> hold(pool.lock);
        if (void* block = pool.free[c]) {
            // A free block's first bytes hold the pointer to the next free one.
            pool.free[c] = *static_cast<void**>(block);
            return block;
        }
    }
    return ::operator new((c + 1) * kStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator delete(frame);
    auto& pool = Pool();
    std::lock_guard<std::mutex> hold(pool.lock);
    *static_cast<void**>(frame) = pool.free[c];
    pool.free[c] = frame;
}

// After the log entry the routine counts as finished, so a caller awaiting it resumes.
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
WaitAwaiter NextFrame() {
    return {Wait{WaitKind::NextFrame, 0, Time::CurrentFrameForWaits(), {}}};
}
WaitAwaiter EndOfFrame() {
    return {Wait{WaitKind::EndOfFrame, 0, Time::frameCount - 1, {}}};
}
WaitAwaiter Until(std::function<bool()> predicate) {
    return {Wait{WaitKind::Until, 0, Time::CurrentFrameForWaits(), std::move(predicate)}};
}

}  // namespace engine
