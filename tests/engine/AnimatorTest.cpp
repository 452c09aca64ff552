/*
 * Drives Animator and AnimationClip through a headless-style loop: a test defines clips from
 * inline JSON, loads a scene whose Animator names them, steps frames of 1/60 s and checks the
 * resulting state, pose and events. Events land in AnimProbe, which appends to the global g_calls
 * with the current g_frame; the fixture clears both before a test. Clips are defined before the
 * scene or state that uses them, because they are looked up by name. The AnimationClipFiles tests
 * work on the parser and the lookup instead, and need no stepping.
 */
#include <gtest/gtest.h>

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// The defaulted comparison covers both fields, so comparing whole vectors checks which events
// came, in what order and on which frame.
struct Call {
    std::string what;
    int frame;
    bool operator==(const Call&) const = default;
};
// Global because the scene creates the probe, and because the record has to outlive an object that
// is destroyed during a test.
std::vector<Call> g_calls;
int g_frame = 0;  // frames stepped by the test, so a call names the frame it happened in

// Receives animation events by name.
class AnimProbe : public Behaviour {
  public:
    // Gives the methods the names that a clip event's "fn" refers to; the event's "arg" becomes
    // the parameter of Note.
    static void Describe(Fields<AnimProbe>& f) {
        f.Method("Arrived", &AnimProbe::Arrived).Method("Note", &AnimProbe::Note);
    }
    void Arrived() { g_calls.push_back({"Arrived", g_frame}); }
    // Records the argument instead of the method's name, so several events of one clip can share
    // this method and still be told apart.
    void Note(std::string arg) { g_calls.push_back({arg, g_frame}); }
};
CLAIMDESK_COMPONENT(AnimProbe);

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_calls.clear();
        g_frame = 0;
    }
    // Counts before stepping, so the first frame is number 1 and an event due at 30/60 s is
    // recorded with frame 30. Tests that call h.Step directly leave g_frame alone and can rely
    // only on the number of calls, not on their frames.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++g_frame;
            h.Step();
        }
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& c : g_calls) out.push_back(c.what);
        return out;
    }
    // One object with a probe and an animator whose component JSON is given.
    Animator* Spawn(const std::string& animatorJson) {
        // The argument is spliced in as the component after the probe, so it must be a complete
        // JSON object. The returned pointer belongs to the loaded scene and is good only while
        // that object lives.
        h.LoadScene(R"({"name": "T", "objects": [{"name": "Obj", "components": [{"type": "AnimProbe"}, )" +
                    animatorJson + "]}]}");
        return h.Find("Obj")->GetComponent<Animator>();
    }
    Harness h;
};

}  // namespace

TEST_F(AnimatorTest, EventCallsMethodAtItsTimeOnce) {
    AnimationClip::Define("t_arrive", R"({"length": 1, "events": [{"t": 0.5, "fn": "Arrived"}]})");
    Animator* a = Spawn(R"({"type": "Animator", "states": [{"name": "Arrive", "clip": "t_arrive"}]})");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetCurrentStateName(), "Arrive");
    Step(29);  // 29/60 s
    EXPECT_TRUE(g_calls.empty());
    Step();  // 30/60 s: the event's time is reached on this frame
    EXPECT_EQ(g_calls, (std::vector<Call>{{"Arrived", 30}}));
    // A clip without "loop" stops at its end: 90 frames make 1.5 s, half a second past its length,
    // and the event does not come round again.
    Step(60);  // past the end: never again
    EXPECT_EQ(g_calls.size(), 1u);
    EXPECT_FALSE(a->IsPlaying());
}

TEST_F(AnimatorTest, ClipEndsOnTheRightFrameAtTimeScaleFour) {
    // 1 s of clip at 4x with 1/60 s frames is 15 frames; the end event fires on the 15th, and once.
    AnimationClip::Define("t_end", R"({"length": 1, "events": [{"t": 1, "fn": "Arrived"}]})");
    Animator* a = Spawn(R"({"type": "Animator", "states": [{"name": "Go", "clip": "t_end"}]})");
    Time::timeScale = 4;
    Step(14);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(a->IsPlaying());
    // 14 frames of 4/60 s are 0.9333 s of a 1 s clip, which is 14/15.
    EXPECT_NEAR(a->normalizedTime(), 14.0 / 15.0, 1e-4);
    Step();
    EXPECT_EQ(g_calls, (std::vector<Call>{{"Arrived", 15}}));
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_NEAR(a->normalizedTime(), 1.0, 1e-6);
    Step(10);
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(AnimatorTest, LoopingEventsFireOncePerCrossingAcrossWrapsAndBigSteps) {
    // 0.5 s loop with events at its start, middle and end; at 8x a frame is 0.1333 s, so frames
    // cross the wrap and several events at once.
    AnimationClip::Define("t_loop", R"({"length": 0.5, "loop": true, "events": [
        {"t": 0, "fn": "Note", "arg": "start"}, {"t": 0.25, "fn": "Note", "arg": "mid"},
        {"t": 0.5, "fn": "Note", "arg": "end"}]})");
    Spawn(R"({"type": "Animator", "states": [{"name": "Loop", "clip": "t_loop"}]})");
    Time::timeScale = 8;
    // 30 frames of 8/60 s. The last one lands exactly on a wrap, where "end" of the 8th cycle and
    // "start" of the 9th fall on the same instant; both are due, the old cycle's event first,
    // which makes 8 x 3 + 1 = 25 calls.
    Step(30);  // 4 s = 8 whole cycles
    std::vector<std::string> expected;
    for (int k = 0; k < 8; ++k) expected.insert(expected.end(), {"start", "mid", "end"});
    expected.push_back("start");  // the 9th cycle starts exactly at 4 s
    EXPECT_EQ(Names(), expected);

    // A clip shorter than one frame step wraps several times a frame and still fires every crossing.
    g_calls.clear();
    AnimationClip::Define(
        "t_tiny", R"({"length": 0.05, "loop": true, "events": [{"t": 0.02, "fn": "Note", "arg": "x"}]})");
    Animator* a = h.Find("Obj")->GetComponent<Animator>();
    // States can also be added while the animator runs. Time scale is still 8 here, so each frame
    // covers 0.1333 s, more than two whole cycles of this clip.
    a->AddState("Tiny", AnimationClip::Find("t_tiny"));
    a->Play("Tiny");
    Step(3);  // 0.4 s of clip: crossings at 0.02, 0.07, ... 0.37 = 8
    EXPECT_EQ(g_calls.size(), 8u);
}

TEST_F(AnimatorTest, IntegerParameterTransitions) {
    AnimationClip::Define("t_idle", R"({"length": 1, "loop": true})");
    AnimationClip::Define("t_walk", R"({"length": 1, "loop": true})");
    AnimationClip::Define("t_open", R"({"length": 0.2})");
    Animator* a = Spawn(R"({"type": "Animator", "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "t_idle"}, {"name": "Walk", "clip": "t_walk"},
                   {"name": "Open", "clip": "t_open"}],
        "transitions": [{"from": "Any", "to": "Open", "param": "State", "greater": 5},
                        {"from": "Idle", "to": "Walk", "param": "State", "equals": 1},
                        {"from": "Walk", "to": "Idle", "param": "State", "notEquals": 1}]})");
    // Each row starts from the state the row before it left, so the order matters. With 2, Walk
    // returns to Idle because its condition is "not 1"; 9 opens from any state because it is above
    // 5; the final 1 stays in Open, since the only transition that asks for 1 starts from Idle.
    struct Case {
        int value;
        const char* state;
    } cases[] = {{0, "Idle"}, {1, "Walk"}, {1, "Walk"}, {2, "Idle"},
                 {1, "Walk"}, {9, "Open"}, {9, "Open"}, {1, "Open"}};
    for (const auto& c : cases) {
        a->SetInteger("State", c.value);
        Step();
        EXPECT_EQ(a->GetCurrentStateName(), c.state) << "State = " << c.value;
        EXPECT_EQ(a->GetInteger("State"), c.value);
    }
    // Reading a parameter that was never set gives 0 and is not an error.
    EXPECT_EQ(a->GetInteger("Unset"), 0);
    // "Any" does not restart the state it leads to: Open ran on and ended.
    Step(20);
    // Open lasts 0.2 s, or 12 frames, so 20 more take it past its end. With no transition leaving
    // it, the ended state stays the current one.
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(a->GetCurrentClipName(), "t_open");
}

TEST_F(AnimatorTest, EndEventsFireBeforeTheExitTransitionAndLeftoverTimeCarriesOn) {
    AnimationClip::Define("t_hit",
                          R"({"length": 0.5, "events": [{"t": 0.5, "fn": "Note", "arg": "hit end"}]})");
    AnimationClip::Define(
        "t_rest", R"({"length": 1, "loop": true, "events": [{"t": 0, "fn": "Note", "arg": "rest start"},
                                                                             {"t": 0.1, "fn": "Note", "arg": "rest 0.1"}]})");
    Animator* a = Spawn(
        R"({"type": "Animator", "states": [{"name": "Hit", "clip": "t_hit"}, {"name": "Rest", "clip": "t_rest"}],
        "transitions": [{"from": "Hit", "to": "Rest", "exitTime": true}]})");
    Time::timeScale = 4;  // a frame is 1/15 s: frame 8 reaches 0.5333, 0.0333 into Rest
    // 7 frames of 1/15 s reach 0.4667 s, just short of the end at 0.5.
    Step(7);
    EXPECT_TRUE(g_calls.empty());
    Step();
    // Both calls carry frame 8: the frame that crosses the end of Hit first fires its last event,
    // then enters Rest and fires the event at time 0 there. Dropping the leftover time would delay
    // everything in Rest by part of a frame.
    EXPECT_EQ(g_calls, (std::vector<Call>{{"hit end", 8}, {"rest start", 8}}));
    EXPECT_EQ(a->GetCurrentStateName(), "Rest");
    EXPECT_NEAR(a->stateTime(), 8.0 / 15.0 - 0.5, 1e-4);
    Step(2);  // 0.1 s into Rest on frame 9 (0.1, within tolerance) — exactly once
    EXPECT_EQ(Names(), (std::vector<std::string>{"hit end", "rest start", "rest 0.1"}));
}

TEST_F(AnimatorTest, PlayRestartsFromAnywhereAndEventsCanReplay) {
    AnimationClip::Define(
        "t_walk2", R"({"length": 1, "loop": true, "events": [{"t": 0.25, "fn": "Note", "arg": "step"}]})");
    // An event playing another state stops the rest of this clip's events in that frame.
    AnimationClip::Define("t_leave", R"({"length": 1, "events": [{"t": 0.1, "fn": "PlayState", "arg": "Walk"},
                                                                {"t": 0.2, "fn": "Note", "arg": "never"}]})");
    // No "defaultState" is given, so the first state listed, Walk, is the one that starts.
    Animator* a = Spawn(
        R"({"type": "Animator", "states": [{"name": "Walk", "clip": "t_walk2"}, {"name": "Leave", "clip": "t_leave"}]})");
    Step(20);  // 1/3 s: one step
    EXPECT_EQ(Names(), (std::vector<std::string>{"step"}));
    EXPECT_TRUE(a->Play("Walk"));  // restart: the step at 0.25 comes again
    EXPECT_NEAR(a->stateTime(), 0, 1e-9);
    // 15 frames are exactly 0.25 s from the restart. Had Play kept the old time of 0.333 s, the
    // clip would stand at 0.583 s and the second step would not have come.
    Step(15);
    EXPECT_EQ(Names(), (std::vector<std::string>{"step", "step"}));
    // An unknown name is refused by the return value, and the state that was playing goes on.
    EXPECT_FALSE(a->Play("Nowhere"));
    EXPECT_EQ(a->GetCurrentStateName(), "Walk");

    g_calls.clear();
    a->Play("Leave");
    Time::timeScale = 20;  // one frame covers 0.33 s: both of Leave's events are due
    // PlayState at 0.1 s switches to Walk, so the Note at 0.2 s is dropped. At most 0.233 s of the
    // frame is left after the switch, too little to reach Walk's own event at 0.25 s, so the empty
    // list speaks for Leave alone.
    Step();
    EXPECT_EQ(a->GetCurrentStateName(), "Walk");
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(AnimatorTest, TracksApplyPositionColourSpriteAndActive) {
    // Mixes the accepted key forms: a [time, value] pair or an object with "ease", colours as hex
    // text or as four numbers, one number for a uniform scale, and "frames" with "fps" for
    // sprites. A "path" is followed from the animator's object; without one the track moves that
    // object itself.
    AnimationClip::Define("t_pose", R"({"length": 1, "tracks": [
        {"property": "position", "keys": [[0, [0, 0]], [1, [2, 4]]]},
        {"property": "angle", "keys": [{"t": 0, "v": 0, "ease": "step"}, [1, 90]]},
        {"path": "Sub", "property": "color", "keys": [[0, "#ffffffff"], [1, [0, 0, 0, 0]]]},
        {"path": "Sub", "property": "scale", "keys": [[0, 1], [1, 3]]},
        {"path": "Sub", "property": "sprite", "frames": ["demo/ball", "demo/crate"], "fps": 2},
        {"path": "Sub/Deep", "property": "active", "keys": [[0, true], [0.75, false]]}]})");
    h.LoadScene(R"({"name": "T", "objects": [{"name": "Obj", "position": [5, 5, 3],
        "components": [{"type": "Animator", "states": [{"name": "Pose", "clip": "t_pose"}]}],
        "children": [{"name": "Sub", "components": [{"type": "SpriteRenderer"}], "children": [{"name": "Deep"}]}]}]})");
    GameObject* obj = h.Find("Obj");
    GameObject* sub = h.Find("Obj/Sub");
    GameObject* deep = obj->FindChild("Sub/Deep");
    auto* sr = sub->GetComponent<SpriteRenderer>();
    // Half way through the clip. These tracks are absolute, so the starting position (5, 5) is
    // replaced and x becomes 1, not 6.
    h.Step(30);
    EXPECT_FLOAT_EQ(obj->transform().localPosition.z, 3);  // two-value positions leave depth alone
    EXPECT_NEAR(obj->transform().localPosition.x, 1, 1e-4);
    EXPECT_NEAR(obj->transform().localPosition.y, 2, 1e-4);
    EXPECT_FLOAT_EQ(obj->transform().localAngle, 0);  // stepped until the next key
    EXPECT_NEAR(sr->color.r, 0.5f, 1e-4);
    EXPECT_NEAR(sr->color.a, 0.5f, 1e-4);
    EXPECT_NEAR(sub->transform().localScale.x, 2, 1e-4);
    EXPECT_NEAR(sub->transform().localScale.y, 2, 1e-4);
    ASSERT_NE(sr->sprite, nullptr);
    // At 2 frames a second each sprite holds for 0.5 s, so the second one takes over exactly at
    // this time.
    EXPECT_EQ(sr->sprite->Name(), "demo/crate");
    EXPECT_TRUE(deep->activeSelf());
    h.Step(30);
    // At 1 s the stepped angle has reached its second key and jumps from 0 to 90, and Deep has
    // been off since 0.75 s.
    EXPECT_NEAR(obj->transform().localPosition.y, 4, 1e-4);
    EXPECT_FLOAT_EQ(obj->transform().localAngle, 90);
    EXPECT_FALSE(deep->activeSelf());
}

TEST(AnimatorColour, ReachesEveryKindOfColouredComponent) {
    AnimationClip::Define("t_fade",
                          R"({"length": 1, "tracks": [{"property": "alpha", "keys": [[0, 1], [1, 0]]}]})");
    // Each entry is pasted in front of the Animator in the component list. The two UI entries hold
    // two components, as Image and Text are placed by a RectTransform.
    const char* components[] = {
        R"({"type": "SpriteRenderer", "color": [1, 0, 0, 1]})",
        R"({"type": "TextRenderer", "text": "x", "color": [1, 0, 0, 1]})",
        R"({"type": "RectTransform"}, {"type": "Image", "color": [1, 0, 0, 1]})",
        R"({"type": "RectTransform"}, {"type": "Text", "text": "x", "color": [1, 0, 0, 1]})"};
    for (const char* c : components) {
        Harness local;
        local.LoadScene(
            std::string(
                R"({"name": "T", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
            "children": [{"name": "Obj", "components": [)") +
            c + R"(, {"type": "Animator", "states": [{"name": "Fade", "clip": "t_fade"}]}]}]}]})");
        GameObject* obj = local.Find("Canvas/Obj");
        // 45 frames are 0.75 s, which takes alpha from 1 down to 0.25.
        local.Step(45);
        Color col;
        // Reads the colour from whichever component the entry created; Image and Text are both
        // found through Graphic. An object with none of them ends the test at FAIL, so an unset
        // colour is never compared.
        if (auto* sr = obj->GetComponent<SpriteRenderer>())
            col = sr->color;
        else if (auto* t = obj->GetComponent<TextRenderer>())
            col = t->color;
        else if (auto* g = obj->GetComponent<Graphic>())
            col = g->color;
        else
            FAIL() << c;
        EXPECT_NEAR(col.a, 0.25f, 1e-4) << c;
        EXPECT_FLOAT_EQ(col.r, 1) << c;  // alpha alone leaves the colour
        EXPECT_FLOAT_EQ(col.g, 0) << c;
    }
}

TEST_F(AnimatorTest, RelativeTracksStartFromTheRestPoseWithoutDrift) {
    // Relative position keys are added to the rest pose and relative scale keys multiply it, so a
    // clip that ends on offset 0 and scale 1 ends on the pose the object had in the scene.
    AnimationClip::Define("t_slide", R"({"length": 0.5, "tracks": [
        {"property": "position", "relative": true, "keys": [[0, [-6, 0]], [0.5, [0, 0]]]},
        {"property": "scale", "relative": true, "keys": [[0, 0], [0.5, 1]]}]})");
    h.LoadScene(R"({"name": "T", "objects": [{"name": "Obj", "position": [3, 1, 0], "scale": [2, 2],
        "components": [{"type": "Animator", "states": [{"name": "In", "clip": "t_slide"}]}]}]})");
    auto& tr = h.Find("Obj")->transform();
    auto* a = h.Find("Obj")->GetComponent<Animator>();
    // Half way, x is 3 - 3 = 0 and the scale 2 x 0.5 = 1; 20 more frames pass the end, back at 3
    // and 2. Repeating this would show drift if a replay took an animated pose for the rest pose.
    for (int round = 0; round < 3; ++round) {
        h.Step(15);
        EXPECT_NEAR(tr.localPosition.x, 0, 1e-4);
        EXPECT_NEAR(tr.localScale.x, 1, 1e-4);
        h.Step(20);
        EXPECT_NEAR(tr.localPosition.x, 3, 1e-4);
        EXPECT_FLOAT_EQ(tr.localPosition.y, 1);
        EXPECT_NEAR(tr.localScale.y, 2, 1e-4);
        a->Play("In");
    }
}

TEST_F(AnimatorTest, UnscaledModeAnimatesWhileTheGameIsPaused) {
    AnimationClip::Define(
        "t_curtain",
        R"({"length": 1, "tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [10, 0]]]}],
                                          "events": [{"t": 1, "fn": "Arrived"}]})");
    // Both objects play the same clip, but only Curtain has a probe, so the single call counted at
    // the end can come only from the unscaled animator.
    h.LoadScene(R"({"name": "T", "objects": [
        {"name": "Game", "components": [{"type": "Animator", "states": [{"name": "S", "clip": "t_curtain"}]}]},
        {"name": "Curtain", "components": [{"type": "AnimProbe"},
            {"type": "Animator", "updateMode": "UnscaledTime", "states": [{"name": "S", "clip": "t_curtain"}]}]}]})");
    Time::timeScale = 0;
    h.Step(30);
    EXPECT_FLOAT_EQ(h.Find("Game")->transform().localPosition.x, 0);
    // Half of the 1 s clip has gone by in real frame time, although scaled time stands still.
    EXPECT_NEAR(h.Find("Curtain")->transform().localPosition.x, 5, 1e-3);
    h.Step(30);
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(AnimatorTest, SpeedZeroFreezesAndReactivationRestartsTheEntryState) {
    AnimationClip::Define("t_in", R"({"length": 1, "events": [{"t": 0.5, "fn": "Arrived"}]})");
    AnimationClip::Define("t_out", R"({"length": 1})");
    // The entry state is listed second on purpose, so "defaultState" and not the list order
    // decides.
    Animator* a = Spawn(R"({"type": "Animator", "defaultState": "In",
        "states": [{"name": "Out", "clip": "t_out"}, {"name": "In", "clip": "t_in"}]})");
    a->speed = 0;
    Step(60);
    EXPECT_TRUE(g_calls.empty());
    a->speed = 1;
    Step(30);
    EXPECT_EQ(g_calls.size(), 1u);
    a->Play("Out");
    Step(60);
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);  // a customer coming back walks in again
    EXPECT_EQ(a->GetCurrentStateName(), "In");
    // The second arrival at 0.5 s shows that In started again from 0, not merely that its name is
    // current.
    Step(30);
    EXPECT_EQ(g_calls.size(), 2u);
    // Played while off: that state wins over the entry state.
    a->gameObject().SetActive(false);
    a->Play("Out");
    a->gameObject().SetActive(true);
    EXPECT_EQ(a->GetCurrentStateName(), "Out");
}

TEST_F(AnimatorTest, AnEventThatDestroysItsObjectEndsTheFrameCleanly) {
    // A truck destroys itself on arrival; nothing of it runs afterwards.
    AnimationClip::Define(
        "t_truck",
        R"({"length": 0.2, "loop": true, "events": [{"t": 0.1, "fn": "Vanish"}, {"t": 0.15, "fn": "Note", "arg": "after"}]})");
    h.LoadScene(R"({"name": "T", "objects": [{"name": "Obj", "components": [{"type": "AnimProbe"},
        {"type": "Animator", "states": [{"name": "Drive", "clip": "t_truck"}]}]}]})");
    GameObject* obj = h.Find("Obj");
    // Answers the event through OnMessage instead of a described method. It returns false for
    // other names, so they are not claimed here, and "Note" would still be recorded by the probe
    // if it were sent.
    struct Self : Behaviour {
        bool OnMessage(const std::string& m, const std::string&) override {
            if (m != "Vanish") return false;
            GameObject::Destroy(&gameObject());
            return true;
        }
    };
    obj->AddComponent<Self>();
    Time::timeScale = 20;
    // One frame covers 0.333 s of a 0.2 s loop, so "Vanish", "after" and a second "Vanish" are all
    // due in it. The first must cut off the rest, and the second frame gives anything left running
    // a chance to show itself.
    Step(2);
    EXPECT_EQ(h.Find("Obj"), nullptr);
    EXPECT_TRUE(g_calls.empty());
}

TEST(AnimationClipFiles, EveryShippedClipParses) {
    Harness h;
    namespace fs = std::filesystem;
    fs::path dir = fs::path(CLAIMDESK_SOURCE_DIR) / "assets" / "animations";
    int n = 0;
    for (auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.path().extension() != ".json") continue;
        // Turns a file path into a clip name: relative to the folder, without extension and with
        // forward slashes on every platform, so walk/in.json would be looked up as "walk/in".
        AnimationClip* c =
            AnimationClip::Find(fs::relative(e.path(), dir).replace_extension().generic_string());
        // Not an ASSERT, so one run names every file that fails; the check below then keeps a
        // missing clip from being read.
        EXPECT_NE(c, nullptr) << e.path();
        if (c) {
            EXPECT_GT(c->length, 0) << e.path();
        }
        ++n;
    }
    // Without this the test would pass on a folder that holds no clips.
    EXPECT_GT(n, 0);
}

TEST(AnimationClipFiles, BadClipsAreRefusedWithTheirFault) {
    Harness h;
    struct Case {
        const char* json;
        const char* fault;
    } cases[] = {
        {R"({"tracks": [{"property": "wobble", "keys": [[0, 1]]}]})", "unknown property"},
        {R"({"tracks": [{"property": "angle", "keys": [[1, 0], [0.5, 1]]}]})", "time order"},
        {R"({"tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [0, 0, 1]]]}]})", "same number"},
        {R"({"tracks": [{"property": "angle", "keys": [{"t": 0, "v": 1, "ease": "wobbly"}]}]})",
         "unknown ease"},
        {R"({"tracks": [{"property": "sprite", "keys": [[0, 3]]}]})", "sprite name"},
        {R"({"length": 1, "events": [{"t": 2, "fn": "Late"}]})", "after the clip's end"},
        {R"({"events": [{"t": 0.5}]})", "needs \"fn\""},
        {R"({"lenght": 1})", "unknown clip field"},
        // Numbers beyond float range are refused rather than turned into infinities.
        {R"({"tracks": [{"property": "angle", "keys": [[0, 1e300]]}]})", "in range"},
        {R"({"tracks": [{"property": "angle", "keys": [[1e300, 1]]}]})", "out of range"},
        {R"({"length": 1e300})", "\"length\" must be 0 or more"},
        {R"({"tracks": [{"property": "position", "keys": [[0, [1e39, 0]]]}]})", "in range"},
    };
    // Each text is well-formed JSON, so the refusal comes from AnimationClip::Parse. Only a
    // fragment of the message is compared, enough to show that the clip failed for the intended
    // reason. The 1e39 row fits a double but exceeds the largest float, about 3.4e38.
    for (const auto& c : cases) {
        AnimationClip clip;
        std::string err;
        EXPECT_FALSE(AnimationClip::Parse(Json::parse(c.json), clip, err)) << c.json;
        EXPECT_NE(err.find(c.fault), std::string::npos) << c.json << " -> " << err;
    }
    // Names from data stay inside the animations folder.
    LogCapture capture;
    EXPECT_EQ(AnimationClip::Find("../scenes/Demo"), nullptr);
    EXPECT_EQ(AnimationClip::Find("no_such_clip"), nullptr);
    EXPECT_EQ(AnimationClip::Find("no_such_clip"), nullptr);  // reported once
    // One error for the path that leaves the folder and one for the unknown name; the repeated
    // lookup still returns null but adds no line.
    int errors = 0;
    for (const auto& l : capture.Lines()) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 2) << capture.Joined();
}

TEST_F(AnimatorTest, ACreatedObjectPlacedAfterwardsAnimatesFromWhereItWasPlaced) {
    AnimationClip::Define("t_walk_in", R"({"length": 1, "tracks": [{"property": "position", "relative": true,
        "keys": [[0, [-2, 0]], [1, [0, 0]]]}], "events": [{"t": 1, "fn": "Arrived"}]})");
    h.WriteTemplate("Walker", R"({"name": "Walker", "components": [{"type": "AnimProbe"},
        {"type": "Animator", "states": [{"name": "Arrive", "clip": "t_walk_in"}]}]})");
    h.LoadScene(R"({"name": "T", "objects": []})");
    // The rest pose has to be the place given here, not the template's own: half way through, the
    // offset is -1 and x is 4 - 1 = 3.
    GameObject* w = GameObject::Instantiate("Walker", Vec3{4, 2, 0});
    ASSERT_NE(w, nullptr);
    Step(30);
    EXPECT_NEAR(w->transform().localPosition.x, 3, 1e-4);
    EXPECT_FLOAT_EQ(w->transform().localPosition.y, 2);
    Step(30);
    EXPECT_NEAR(w->transform().localPosition.x, 4, 1e-4);
    EXPECT_EQ(g_calls.size(), 1u);
    // A state played after the animation pass still shows its first pose in the same frame.
    struct LatePlayer : Behaviour {
        // LateUpdate comes after the animators have run for the frame. The flag limits it to one
        // Play, as restarting every frame would hold the clip at its first pose.
        void LateUpdate() override {
            if (!done) GetComponent<Animator>()->Play("Arrive");
            done = true;
        }
        bool done = false;
    };
    w->AddComponent<LatePlayer>();
    Step();
    // The first key's offset of -2 from the rest place at 4, visible without waiting for another
    // frame.
    EXPECT_NEAR(w->transform().localPosition.x, 2, 1e-4);
}

TEST_F(AnimatorTest, RelativeTracksFollowOutsideMovesAndRestartFromANewPlace) {
    AnimationClip::Define("t_sway",
                          R"({"length": 1, "loop": true, "tracks": [{"property": "position", "relative": true,
        "keys": [[0, [0, 0]], [0.5, [1, 1]], [1, [0, 0]]]}]})");
    AnimationClip::Define("t_come", R"({"length": 0.5, "tracks": [{"property": "position", "relative": true,
        "keys": [[0, [-2, 0]], [0.5, [0, 0]]]}]})");
    AnimationClip::Define("t_go", R"({"length": 0.5, "tracks": [{"property": "position", "relative": true,
        "keys": [[0, [0, 0]], [0.5, [6, 0]]]}]})");
    h.LoadScene(
        R"({"name": "T", "objects": [{"name": "Obj", "position": [10, 0, 0], "components": [{"type": "Animator",
        "defaultState": "Come", "states": [{"name": "Sway", "clip": "t_sway"}, {"name": "Come", "clip": "t_come"},
                                           {"name": "Go", "clip": "t_go"}]}]}]})");
    GameObject* obj = h.Find("Obj");
    auto* a = obj->GetComponent<Animator>();
    // A reference into the transform, so writing to p moves the object just as outside code would.
    auto& p = obj->transform().localPosition;
    Step(40);
    EXPECT_NEAR(p.x, 10, 1e-4);

    // Dragged while swaying: the sway goes on around the new place.
    a->Play("Sway");
    Step(15);  // 0.25 s: offset (0.5, 0.5)
    // The object stands at 10.5 here and goes to 13.5. The animator has to take the difference of
    // 3 as a move of the rest place, from 10 to 13, while the sway's own 0.5 stays out of it.
    p.x += 3;
    Step(15);  // 0.5 s: offset (1, 1) around x = 13
    EXPECT_NEAR(p.x, 14, 1e-4);
    EXPECT_NEAR(p.y, 1, 1e-4);

    // Leaves (ends 6 to the right), is hidden, comes back unmoved: arrives at its place again.
    a->Play("Go");
    Step(40);
    EXPECT_NEAR(p.x, 19, 1e-4);
    obj->SetActive(false);
    obj->SetActive(true);  // the default state: Come
    // Come ends on offset 0 from the rest place, which is still 13. Taking the hidden position,
    // 19, as the new rest place would push the object 6 further right on every visit.
    Step(40);
    EXPECT_NEAR(p.x, 13, 1e-4);

    // Placed somewhere else, then played: it comes in to the new place.
    p = {-4, 2, 0};
    a->Play("Come");
    Step();
    // One frame into Come: it starts 2 left of the new place, at -6, and covers 2 x (1/60) / 0.5 =
    // 0.067, giving about -5.933.
    EXPECT_NEAR(p.x, -6 + 2 * (1.0 / 60) / 0.5 * 1, 1e-3);
    Step(40);
    EXPECT_NEAR(p.x, -4, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
}

TEST_F(AnimatorTest, APlayFromAnAwakeBeforeTheAnimatorWokeIsKept) {
    AnimationClip::Define("t_a", R"({"length": 1})");
    // Listed ahead of the Animator in the scene below, so that its Play arrives before the
    // animator has entered its default state.
    struct EarlyPlayer : Behaviour {
        static void Describe(Fields<EarlyPlayer>&) {}
        void Awake() override {
            if (auto* a = GetComponent<Animator>()) a->Play("Second");
        }
    };
    // Makes the local type available to scene JSON under this name, so it has to be set up before
    // LoadScene; being static, it registers once.
    static const ComponentRegistrar<EarlyPlayer> reg{"AnimEarlyPlayer"};
    h.LoadScene(R"({"name": "T", "objects": [{"name": "Obj", "components": [{"type": "AnimEarlyPlayer"},
        {"type": "Animator", "states": [{"name": "First", "clip": "t_a"}, {"name": "Second", "clip": "t_a"}]}]}]})");
    // Both states use the same clip, so only the state's name can show that waking did not fall
    // back to First.
    EXPECT_EQ(h.Find("Obj")->GetComponent<Animator>()->GetCurrentStateName(), "Second");
}

TEST(AnimationClipFiles, FramesShorthandGivesEveryFrameItsFullTime) {
    AnimationClip clip;
    std::string err;
    ASSERT_TRUE(AnimationClip::Parse(Json::parse(R"({"loop": true, "tracks": [{"property": "sprite",
        "frames": ["a", "b", "c"], "fps": 10}]})"),
                                     clip, err))
        << err;
    // No "length" is given, so it comes from the frames: 3 / 10 per second.
    EXPECT_FLOAT_EQ(clip.length, 0.3f);  // not 0.2: "c" shows for 0.1 s before the wrap
    const ClipTrack& t = clip.tracks[0];
    // Times on both sides of each change and past the wrap: 0.3 is already the start of the next
    // cycle, and 0.65 is two cycles plus 0.05, so both show "a".
    struct Case {
        double elapsed;
        const char* frame;
    } cases[] = {{0, "a"}, {0.0999, "a"}, {0.1, "b"}, {0.25, "c"}, {0.2999, "c"}, {0.3, "a"}, {0.65, "a"}};
    // LocalTime folds the elapsed time into the loop, and KeyAt gives the index of the key that
    // holds at that time.
    for (const auto& c : cases)
        EXPECT_EQ(t.keys[t.KeyAt(clip.LocalTime(c.elapsed, true))].sprite, c.frame) << c.elapsed;
}
