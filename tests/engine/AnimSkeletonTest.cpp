/*
 * Checks SkeletonAnimation by playing named frame lists on numbered tracks and reading which
 * sprite the object's SpriteRenderer ends up with. The fixture loads a scene with one belt and
 * keeps pointers to both components; its tests start animations and step the harness in frames of
 * 1/60 s, raising Time::timeScale where a frame should cover more. Step counts follow from frames
 * divided by fps, so editing the scene text shifts the expected values. Two more tests load scenes
 * of their own: one whose clip moves the object and sends an event, and one read from the asset
 * folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/Animator.h"
#include "engine/FrameSequence.h"
#include "engine/Render.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// A belt with three frames at 10 fps and a two-frame squeeze that does not loop.
const char* kBelt = R"({"name": "T", "objects": [{"name": "Belt", "components": [
    {"type": "SpriteRenderer", "sprite": "desk/belt_0"},
    {"type": "SkeletonAnimation", "animations": [
        {"name": "action", "frames": ["desk/belt_0", "desk/belt_1", "desk/belt_2"], "fps": 10},
        {"name": "squeeze", "frames": ["demo/ball", "demo/crate"], "fps": 10},
        {"name": "flash", "frames": ["demo/button"], "fps": 10}]}]}]})";

class SkeletonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.LoadScene(kBelt);
        skel = h.Find("Belt")->GetComponent<SkeletonAnimation>();
        sr = h.Find("Belt")->GetComponent<SpriteRenderer>();
    }
    // A missing sprite gives "(none)" instead of a null dereference, so a failed comparison still
    // prints something readable.
    std::string Shown() const { return sr->sprite ? sr->sprite->Name() : "(none)"; }
    Harness h;
    SkeletonAnimation* skel = nullptr;
    SpriteRenderer* sr = nullptr;
};

}  // namespace

TEST_F(SkeletonTest, LoopingTrackCyclesFramesAndTimeScaleZeroStopsIt) {
    ASSERT_NE(skel, nullptr);
    EXPECT_EQ(skel->CurrentAnimationName(0), "");
    ASSERT_NE(skel->SetAnimation(0, "action", true), nullptr);
    EXPECT_EQ(skel->CurrentAnimationName(0), "action");
    // 6 frames of 1/60 s make one belt frame of 0.1 s.
    const char* expected[] = {"desk/belt_0", "desk/belt_1", "desk/belt_2", "desk/belt_0", "desk/belt_1"};
    for (const char* e : expected) {
        EXPECT_EQ(Shown(), e) << "at " << skel->state().GetCurrent(0)->trackTime;
        h.Step(6);
    }
    // The loop above has stepped 30 frames, 0.5 s, which is 0.2 s into the second cycle, so belt_2
    // is held. A belt that kept running for 30 more frames would stand at 1.0 s and show belt_1,
    // so a stop that fails cannot pass unnoticed.
    skel->timeScale = 0;  // the belt stops where it stands
    std::string held = Shown();
    h.Step(30);
    EXPECT_EQ(Shown(), held);
    skel->timeScale = 1;
    h.Step(6);
    EXPECT_NE(Shown(), held);
}

TEST_F(SkeletonTest, CompleteFiresPerCycleAndOnceForAOneShot) {
    int loops = 0, shots = 0;
    // One listener hears both tracks; the loop flag of the entry sorts belt cycles from one-shot
    // ends.
    skel->state().AddCompleteListener([&](TrackEntry& e) { (e.loop ? loops : shots)++; });
    skel->SetAnimation(0, "action", true);  // 0.3 s a cycle
    Time::timeScale = 8;                    // 0.1333 s a frame: some frames end a cycle, none two
    h.Step(27);                             // 3.6 s = 12 cycles
    EXPECT_EQ(loops, 12);

    skel->SetAnimation(1, "squeeze", false);  // 0.2 s
    // 30 frames at 8x are 4 s, twenty times the length of the squeeze, so a one-shot that reported
    // its end again would push shots above 1. The belt goes on completing cycles meanwhile, which
    // is why loops is not compared again.
    h.Step(30);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(Shown(), "demo/crate");  // a finished one-shot holds its last frame over track 0
    ASSERT_NE(skel->state().GetCurrent(1), nullptr);
    EXPECT_TRUE(skel->state().GetCurrent(1)->IsComplete());
}

TEST_F(SkeletonTest, QueuedAnimationFollowsTheEndOfTheOneBefore) {
    skel->SetAnimation(0, "squeeze", false);
    TrackEntry* next = skel->AddAnimation(0, "action", true);
    ASSERT_NE(next, nullptr);
    h.Step(11);  // 0.1833 s: still squeezing
    EXPECT_EQ(skel->CurrentAnimationName(0), "squeeze");
    h.Step(1);  // 0.2 s: the squeeze is over, the belt starts at its first frame
    EXPECT_EQ(skel->CurrentAnimationName(0), "action");
    EXPECT_EQ(Shown(), "desk/belt_0");
    h.Step(6);
    EXPECT_EQ(Shown(), "desk/belt_1");
    // An empty track starts a queued animation at once.
    EXPECT_NE(skel->AddAnimation(2, "flash", false), nullptr);
    EXPECT_EQ(skel->CurrentAnimationName(2), "flash");
}

TEST_F(SkeletonTest, HigherTracksDrawOverLowerAndClearingRevealsThem) {
    skel->SetAnimation(0, "action", true);
    skel->SetAnimation(1, "flash", true);
    // 7 frames are 0.1167 s, so the hidden belt has already passed into its second frame. Seeing
    // belt_1 once track 1 is cleared shows that the lower track kept its time while covered.
    h.Step(7);
    EXPECT_EQ(Shown(), "demo/button");
    skel->ClearTrack(1);
    EXPECT_EQ(skel->state().GetCurrent(1), nullptr);
    EXPECT_EQ(skel->CurrentAnimationName(1), "");
    h.Step();
    EXPECT_EQ(Shown(), "desk/belt_1");
    skel->state().ClearTracks();
    h.Step(20);
    EXPECT_EQ(Shown(), "desk/belt_1");  // the last frame stays
}

TEST_F(SkeletonTest, UnknownNamesChangeNothingAndCallbacksMayReplaceTheirOwnEntry) {
    skel->SetAnimation(0, "action", true);
    EXPECT_EQ(skel->SetAnimation(0, "Nope", true), nullptr);
    EXPECT_EQ(skel->CurrentAnimationName(0), "action");
    EXPECT_EQ(skel->AddAnimation(0, "Nope", true), nullptr);

    // The sponge: a press plays the hold, its end goes back to rest; both from inside a callback.
    TrackEntry* hold = skel->SetAnimation(0, "squeeze", false);
    int ends = 0;
    // At 8x the squeeze ends on the second frame. Its callback replaces the entry that is just
    // completing, and the inner callback clears the track from within the end of the 0.3 s action;
    // 10 frames, 1.333 s, leave room for both.
    hold->onComplete = [&](TrackEntry&) {
        ++ends;
        skel->SetAnimation(0, "action", false)->onComplete = [&](TrackEntry&) {
            ++ends;
            skel->ClearTrack(0);
        };
    };
    Time::timeScale = 8;
    h.Step(10);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(skel->CurrentAnimationName(0), "");
}

TEST(SkeletonClip, ASequenceClipMovesTheObjectAndCallsItsEvents) {
    Harness h;
    // The clip is defined before the scene is loaded, because the starting animation that names it
    // is already current when LoadScene returns. Its 0.5 s also outweighs the single 0.1 s frame
    // as the duration of the entry.
    AnimationClip::Define("t_skel_bob",
                          R"({"length": 0.5, "tracks": [{"property": "position", "relative": true,
        "keys": [[0, [0, 0]], [0.5, [0, 1]]]}], "events": [{"t": 0.5, "fn": "Hide"}]})");
    h.LoadScene(R"({"name": "T", "objects": [{"name": "S", "position": [1, 1, 0], "components": [
        {"type": "SpriteRenderer"},
        {"type": "SkeletonAnimation", "startingAnimation": "bob", "startingLoop": false,
         "animations": [{"name": "bob", "frames": ["demo/ball"], "fps": 10, "clip": "t_skel_bob"}]}]}]})");
    GameObject* s = h.Find("S");
    struct Hide : Behaviour {
        int calls = 0;
        // The counter goes up only for "Hide", since && stops at any other message; the raised
        // count is never zero, so the message is reported as handled.
        bool OnMessage(const std::string& m, const std::string&) override { return m == "Hide" && ++calls; }
    };
    Hide* hide = s->AddComponent<Hide>();
    EXPECT_EQ(s->GetComponent<SkeletonAnimation>()->CurrentAnimationName(), "bob");
    EXPECT_EQ(s->GetComponent<SkeletonAnimation>()->state().GetCurrent(0)->Duration(), 0.5f);
    // 0.25 s is half of the clip: the relative offset of 0.5 is added to the object's own y of 1.
    // The next 30 frames run past the end, where the offset stays at 1 and the event must not come
    // a second time.
    h.Step(15);
    EXPECT_NEAR(s->transform().localPosition.y, 1.5f, 1e-4);
    h.Step(30);
    EXPECT_NEAR(s->transform().localPosition.y, 2.0f, 1e-4);
    EXPECT_EQ(hide->calls, 1);
}

TEST(AnimDemoScene, TheTruckArrivesAndParksWhileTheBeltRuns) {
    Harness h;
    std::ifstream in(std::string(CLAIMDESK_SOURCE_DIR) + "/assets/scenes/AnimDemo.json");
    std::stringstream text;
    text << in.rdbuf();
    h.LoadScene(text.str(), "AnimDemo");
    GameObject* truck = h.Find("Truck");
    auto* belt = h.Find("Conveyor")->GetComponent<SkeletonAnimation>();
    auto* beltSprite = h.Find("Conveyor")->GetComponent<SpriteRenderer>();
    ASSERT_NE(truck, nullptr);
    ASSERT_NE(belt, nullptr);
    EXPECT_EQ(belt->CurrentAnimationName(0), "action");
    std::set<std::string> frames;
    for (int i = 0; i < 30; ++i) {
        h.Step();
        frames.insert(beltSprite->sprite->Name());
    }
    EXPECT_EQ(frames.size(), 3u);
    h.StepSeconds(2);
    EXPECT_EQ(truck->GetComponent<Animator>()->GetCurrentStateName(), "Park");
    EXPECT_NEAR(truck->transform().localPosition.x, -4.5f, 1e-3);
}
