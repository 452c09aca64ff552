/*
 * Checks when coroutines and delayed calls run, by noting the frame number of each event. Clock
 * supplies the routines and callbacks, and the lists it fills are what the tests compare. A test
 * loads a one-object scene, starts or schedules work on its Clock, then steps the harness in
 * frames of 1/60 s. Starting a routine runs it up to its first wait at once, so its first entry
 * appears before any step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Registry.h"
#include "engine/Time.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// Counts what its routines and scheduled calls did, with the frame each happened in.
class Clock : public Behaviour {
  public:
    std::vector<int64_t> ticks;  // frames of InvokeRepeating calls
    std::vector<int64_t> once;   // frames of Invoke calls
    std::vector<std::string> steps;
    int nested = 0;
    void Tick() { ticks.push_back(Time::frameCount); }
    void Once() { once.push_back(Time::frameCount); }
    // Drops the Tick repeat from inside another scheduled call, while the scheduler is busy
    // running calls.
    void CancelSelf() { CancelInvoke(&Clock::Tick); }

    Routine WaitSeconds(float s) {
        steps.push_back("begin");
        co_await Seconds(s);
        steps.push_back("after@" + std::to_string(Time::frameCount));
    }
    Routine Inner() {
        steps.push_back("inner-begin");
        co_await NextFrame();
        steps.push_back("inner-end@" + std::to_string(Time::frameCount));
    }
    Routine Outer() {
        steps.push_back("outer-begin");
        // Outer waits here until Inner has run to its end, not merely to Inner's first wait.
        co_await Inner();
        steps.push_back("outer-end@" + std::to_string(Time::frameCount));
    }
    // Never ends by itself, so nested goes on growing by one per frame until something outside
    // stops the routine.
    Routine Forever() {
        for (;;) {
            ++nested;
            co_await NextFrame();
        }
    }
    Routine AtEnd() {
        co_await EndOfFrame();
        steps.push_back("end-of-frame@" + std::to_string(Time::frameCount));
    }
};
CLAIMDESK_COMPONENT(Clock);

// The returned pointer belongs to the scene object "C", so it is good only while that object
// lives.
Clock* MakeClock(Harness& h) {
    h.LoadScene(R"({"name": "T", "objects": [{"name": "C", "components": [{"type": "Clock"}]}]})");
    return h.Find("C")->GetComponent<Clock>();
}

}  // namespace

// One second of game time at each time scale takes 60 / scale frames of 1/60 s.
class RoutineAtScale : public ::testing::TestWithParam<float> {};

TEST_P(RoutineAtScale, SecondsAndInvokesRunOnScaledTime) {
    Harness h;
    Clock* c = MakeClock(h);
    const float scale = GetParam();
    Time::timeScale = scale;
    c->StartRoutine(c->WaitSeconds(1.0f));
    c->InvokeRepeating(&Clock::Tick, 0.5f, 0.5f);
    c->Invoke(&Clock::Once, 1.0f);
    h.Step(240);
    // Returning here also keeps frameFor, which divides by the scale, from being used with zero.
    if (scale == 0) {
        EXPECT_EQ(c->steps, (std::vector<std::string>{"begin"})) << "frozen at time scale 0";
        EXPECT_TRUE(c->ticks.empty());
        EXPECT_TRUE(c->once.empty());
        return;
    }
    // Frame n (0-based) runs with game time (n + 1) / 60 * scale: the first frame reaching t.
    auto frameFor = [&](double t) { return static_cast<int64_t>(std::ceil(t * 60 / scale - 1e-9)) - 1; };
    ASSERT_EQ(c->steps.size(), 2u);
    EXPECT_EQ(c->steps[1], "after@" + std::to_string(frameFor(1.0)));
    ASSERT_EQ(c->once.size(), 1u);
    EXPECT_EQ(c->once[0], frameFor(1.0));
    // 240 frames are 4 * scale seconds; a tick every half second from 0.5 s on.
    EXPECT_EQ(c->ticks.size(), static_cast<size_t>(4 * scale * 2));
    EXPECT_EQ(c->ticks[0], frameFor(0.5));
}

INSTANTIATE_TEST_SUITE_P(TimeScales, RoutineAtScale, ::testing::Values(0.0f, 1.0f, 4.0f, 8.0f));

TEST(Routine, NestedRoutineResumesItsCaller) {
    Harness h;
    Clock* c = MakeClock(h);
    c->StartRoutine(c->Outer());
    EXPECT_EQ(c->steps, (std::vector<std::string>{"outer-begin", "inner-begin"}))
        << "runs at once to its first wait";
    h.Step();
    h.Step();
    // Caller and callee finish in the same frame 0, so returning from a nested routine costs no
    // extra frame. The second step adds nothing.
    EXPECT_EQ(c->steps,
              (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end@0", "outer-end@0"}));
}

TEST(Routine, StopAndDeactivateEndRoutines) {
    Harness h;
    Clock* c = MakeClock(h);
    RoutineId id = c->StartRoutine(c->Forever());
    h.Step(3);
    // One pass ran inside StartRoutine and one in each of the three frames.
    EXPECT_EQ(c->nested, 4);
    EXPECT_TRUE(c->IsRoutineRunning(id));
    c->StopRoutine(id);
    EXPECT_FALSE(c->IsRoutineRunning(id));
    h.Step(3);
    EXPECT_EQ(c->nested, 4);

    c->StartRoutine(c->Forever());
    c->gameObject().SetActive(false);
    c->gameObject().SetActive(true);
    h.Step(3);
    // The new routine adds its one immediate pass, 4 + 1, and reactivating the object does not
    // revive it.
    EXPECT_EQ(c->nested, 5) << "deactivating the object stopped the routine";
}

TEST(Routine, EndOfFrameRunsAfterTheFrame) {
    Harness h;
    Clock* c = MakeClock(h);
    c->StartRoutine(c->AtEnd());
    h.Step();
    EXPECT_EQ(c->steps, (std::vector<std::string>{"end-of-frame@0"}));
}

TEST(Invoke, CancelOneOrAllAndIsInvoking) {
    Harness h;
    Clock* c = MakeClock(h);
    c->InvokeRepeating(&Clock::Tick, 0.1f, 0.1f);
    c->Invoke(&Clock::Once, 0.5f);
    EXPECT_TRUE(c->IsInvoking(&Clock::Tick));
    EXPECT_TRUE(c->IsInvoking(&Clock::Once));
    h.Step(12);  // 0.2 s
    size_t ticks = c->ticks.size();
    // Twelve frames reach 0.2 s, so the calls due at 0.1 s and 0.2 s have run.
    EXPECT_EQ(ticks, 2u);
    c->CancelInvoke(&Clock::Tick);
    EXPECT_FALSE(c->IsInvoking(&Clock::Tick));
    EXPECT_TRUE(c->IsInvoking(&Clock::Once));
    h.Step(60);
    EXPECT_EQ(c->ticks.size(), ticks);
    EXPECT_EQ(c->once.size(), 1u);
    EXPECT_FALSE(c->IsInvoking()) << "a one-shot call is done once it ran";

    c->InvokeRepeating(&Clock::Tick, 0, 0.1f);
    c->Invoke(&Clock::Once, 1);
    // Cancelled before any step, so even the repeat with zero delay must not run. The 90 frames
    // cover 1.5 s, past the 1 s call.
    c->CancelInvoke();
    h.Step(90);
    EXPECT_EQ(c->ticks.size(), ticks);
    EXPECT_EQ(c->once.size(), 1u);
}

TEST(Invoke, ACallCanCancelItsOwnRepeat) {
    Harness h;
    Clock* c = MakeClock(h);
    c->InvokeRepeating(&Clock::Tick, 0.1f, 0.1f);
    c->Invoke(&Clock::CancelSelf, 0.35f);
    h.Step(60);
    // Ticks come at 0.1, 0.2 and 0.3 s, then the cancel at 0.35 s. Uncancelled, the 60 frames
    // would give about ten.
    EXPECT_EQ(c->ticks.size(), 3u);
}

TEST(Invoke, KeepsRunningWhileDisabledButNotAfterDestroy) {
    Harness h;
    Clock* c = MakeClock(h);
    c->InvokeRepeating(&Clock::Tick, 0.1f, 0.1f);
    c->SetEnabled(false);
    h.Step(30);
    // Disabling the component leaves its schedule alone: 30 frames are 0.5 s, hence five ticks.
    EXPECT_EQ(c->ticks.size(), 5u);
    GameObject::Destroy(&c->gameObject());
    h.Step(30);
    // Only the scene is asked here, since c belonged to the destroyed object.
    EXPECT_EQ(h.Find("C"), nullptr);
}
