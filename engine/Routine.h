#pragma once
// Timed routines as C++20 coroutines:
//   Routine Fade() { for (...) { ...; co_await Seconds(0.01f); } }
// started with Behaviour::StartRoutine. A routine may co_await another Routine, which runs at once
// and resumes its caller when it ends. All waits except RealSeconds run on scaled game time.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = uint64_t;  // 0 means none

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until };

struct Wait {
    WaitKind kind = WaitKind::None;
    double until = 0;            // Seconds: scaled time; RealSeconds: unscaled time
    int64_t afterFrame = -1;     // never resumes in the frame it suspended in
    std::function<bool()> pred;  // Until
};

class Routine {
  public:
    struct promise_type {
        Wait wait;
        std::coroutine_handle<promise_type> child;         // innermost running sub-routine
        std::coroutine_handle<promise_type> continuation;  // caller waiting for this one
        bool done = false;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                p.done = true;
                if (p.continuation) {
                    p.continuation.promise().child = {};
                    return p.continuation;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from recycled blocks: routines start all the time (every clock second on the
        // desk), and a heap allocation for each would be the frame loop's only one.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Done() const { return !h_ || h_.promise().done; }
    Handle Release() { return std::exchange(h_, {}); }

    // co_await of a sub-routine: it starts now and the caller resumes when it ends.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept {
        h_.promise().continuation = caller;
        caller.promise().child = h_;
        caller.promise().wait = {};
        return h_;
    }
    void await_resume() const noexcept {}

  private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Awaitables. Each suspends the routine until its condition holds at a routine phase of a later frame.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
WaitAwaiter Seconds(float seconds);                  // scaled game time; frozen at time scale 0
WaitAwaiter RealSeconds(float seconds);              // unscaled time
WaitAwaiter NextFrame();                             // the routine phase of the next frame
WaitAwaiter EndOfFrame();                            // after rendering of this frame
WaitAwaiter Until(std::function<bool()> predicate);  // checked once a frame

}  // namespace engine
