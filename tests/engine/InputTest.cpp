/*
 * Checks polled input by injecting events, stepping a frame and reading the state back. Injected
 * events queue up until Harness::Step, which applies them in order; edges, text, scroll and
 * pointer deltas then last for that one frame, while held buttons, axes, pads and focus carry
 * over. Keys, pointer, controllers, touch, text, quit and focus all take this same route, which is
 * why a recorded event stream can be replayed. The controller tests also check the translation
 * from SDL events into that stream.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Registry.h"
#include "engine/internal/Controllers.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

using T = InputEvent::Type;

// One frame of a script: the events injected before it, and what polling must say after it.
struct Frame {
    // Applied in the order listed; an empty list is a frame without input.
    std::vector<bool> events;  // true: press, false: release
    // The three are independent: a press and release within one frame sets down and up while held
    // stays false.
    bool down, held, up;
};

// One script, played from a state where nothing is held.
struct EdgeCase {
    const char* name;
    std::vector<Frame> frames;
};

// Held follows the last event of the frame, while down and up remember whether such an edge
// happened at all. In the third script, {false, true} on a held key lifts it and presses it again,
// so down, held and up are all true.
const std::vector<EdgeCase> kEdgeCases = {
    {"press and release in one frame", {{{true, false}, true, false, true}, {{}, false, false, false}}},
    {"press, hold, release",
     {{{true}, true, true, false},
      {{}, false, true, false},
      {{false}, false, false, true},
      {{}, false, false, false}}},
    {"release and press again in one frame while held",
     {{{true}, true, true, false}, {{false, true}, true, true, true}, {{}, false, true, false}}},
    {"a second press while held is no new edge", {{{true}, true, true, false}, {{true}, false, true, false}}},
    {"a release without a press is nothing", {{{false}, false, false, false}}},
    {"press, release, press in one frame ends held",
     {{{true, false, true}, true, true, true}, {{false}, false, false, true}}},
};

// Edges of keys and of each pointer button follow one rule; run every script on every one of them.
TEST(InputPolling, KeyAndButtonEdgesWithinOneFrame) {
    // Lets one loop drive keys and buttons alike: make turns a press flag into an event, and the
    // other three poll the result.
    struct Device {
        const char* name;
        std::function<InputEvent(bool)> make;
        std::function<bool()> down, held, up;
    };
    std::vector<Device> devices = {{"key 0", [](bool d) { return InputEvent::MakeKey('0', d); },
                                    [] { return Input::GetKeyDown('0'); }, [] { return Input::GetKey('0'); },
                                    [] { return Input::GetKeyUp('0'); }}};
    // b is captured by value because the lambdas run after this loop has ended.
    for (int b = 0; b < 3; ++b)
        devices.push_back({"pointer button",
                           [b](bool d) {
                               // The position is the same for press and release, so the scripts
                               // differ only in their button edges.
                               return InputEvent::MakePointer(d ? T::PointerDown : T::PointerUp, {5, 5}, b);
                           },
                           [b] { return Input::GetMouseButtonDown(b); },
                           [b] { return Input::GetMouseButton(b); },
                           [b] { return Input::GetMouseButtonUp(b); }});
    for (const auto& dev : devices) {
        for (const auto& c : kEdgeCases) {
            // Some scripts end with the key still held, so each one gets its own harness and
            // starts with everything up.
            Harness h;
            for (size_t f = 0; f < c.frames.size(); ++f) {
                SCOPED_TRACE(std::string(dev.name) + ": " + c.name + ", frame " + std::to_string(f + 1));
                // Nothing is applied until the Step below, so a whole list lands in a single
                // frame.
                for (bool press : c.frames[f].events) Input::Inject(dev.make(press));
                h.Step();
                EXPECT_EQ(dev.down(), c.frames[f].down);
                EXPECT_EQ(dev.held(), c.frames[f].held);
                EXPECT_EQ(dev.up(), c.frames[f].up);
            }
        }
    }
}

// AnyKeyDown reports an edge and not a state: it turns false in the second frame although the key
// and button 1 are still held.
TEST(InputPolling, OtherButtonsAndKeysStayUntouched) {
    Harness h;
    h.KeyDown('a');
    h.PointerDown({1, 1}, 1);
    h.Step();
    EXPECT_FALSE(Input::GetKey('b'));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(2));
    EXPECT_FALSE(Input::GetMouseButton(3));  // out of range reads as up
    EXPECT_TRUE(Input::AnyKeyDown());
    h.Step();
    EXPECT_FALSE(Input::AnyKeyDown());
}

// Samples the pointer every Update, as a desk object polling it would.
std::vector<std::string> g_samples;
// Puts one line into g_samples for each Update, so the test can compare what a component saw frame
// by frame.
class PointerSampler : public Behaviour {
  public:
    static void Describe(Fields<PointerSampler>&) {}
    void Update() override {
        Vec2 s = Input::mousePosition(), w = Input::mouseWorldPosition();
        char buf[160];
        // The expected strings in the drag test depend on this exact format, including the sign
        // that %.1f prints for a negative zero.
        std::snprintf(buf, sizeof buf, "%s%s%s screen %.0f,%.0f world %.2f,%.2f dx %.1f dy %.1f",
                      Input::GetMouseButtonDown(0) ? "down " : "", Input::GetMouseButton(0) ? "held" : "free",
                      Input::GetMouseButtonUp(0) ? " up" : "", s.x, s.y, w.x, w.y, Input::GetAxis("Mouse X"),
                      Input::GetAxis("Mouse Y"));
        g_samples.push_back(buf);
    }
};
CLAIMDESK_COMPONENT(PointerSampler);

// World x is (x - 320) / 36 and world y is (180 - y) / 36, so screen 356,144 is world 1,1. The
// mouse axes are a tenth of the pixels moved, with y up: 36 pixels right read 3.6 and 72 pixels
// down read -7.2.
TEST(InputPolling, InjectedDragMovesThePointerOverFrames) {
    // The samples are global and would otherwise carry over when the test is repeated in one
    // process.
    g_samples.clear();
    Harness h(640, 360);
    // 360 px high, half height 5 units: 36 px a unit, the screen centre at the world origin.
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "S", "components": [{"type": "PointerSampler"}]}]})");
    // The first move is measured from 0,0, which gives dx 32.0 and dy -18.0.
    h.PointerMove({320, 180});
    h.Step();
    h.PointerDown({320, 180});
    h.Step();
    h.PointerMove({338, 180});
    h.PointerMove({356, 144});  // two moves in one frame: the frame sees their sum
    h.Step();
    h.Step();  // held without moving
    // The release carries a new position, so this frame both moves the pointer and lifts the
    // button.
    h.PointerUp({392, 216});
    h.Step();
    // Five steps give five samples. With no motion, dy reads -0.0 because the zero is negated to
    // point y up.
    EXPECT_EQ(g_samples, (std::vector<std::string>{
                             "free screen 320,180 world 0.00,0.00 dx 32.0 dy -18.0",
                             "down held screen 320,180 world 0.00,0.00 dx 0.0 dy -0.0",
                             "held screen 356,144 world 1.00,1.00 dx 3.6 dy 3.6",
                             "held screen 356,144 world 1.00,1.00 dx 0.0 dy -0.0",
                             "free up screen 392,216 world 2.00,-1.00 dx 3.6 dy -7.2",
                         }));
}

TEST(InputPolling, NamedAxesFromKeysAndWheel) {
    struct Case {
        std::vector<KeyCode> held;
        float horizontal, vertical;
    };
    // The results fit a sum of the held keys cut to the range -1 to 1: right with d makes 2 and
    // reads 1, a with d cancels to 0, and w with up against s leaves 2 - 1 = 1.
    const Case cases[] = {
        {{}, 0, 0},
        {{'a'}, -1, 0},
        {{'d'}, 1, 0},
        {{SDLK_LEFT}, -1, 0},
        {{SDLK_RIGHT, 'd'}, 1, 0},  // two keys one way still read 1
        {{'a', 'd'}, 0, 0},
        {{'w'}, 0, 1},
        {{SDLK_DOWN, 'a'}, -1, -1},
        {{'w', 's', SDLK_UP}, 0, 1},
    };
    for (const Case& c : cases) {
        Harness h;
        for (KeyCode k : c.held) h.KeyDown(k);
        h.Step();
        SCOPED_TRACE(testing::PrintToString(c.held));
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical);
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
    }
    Harness h;
    Input::Inject(InputEvent::MakeScroll(1));
    // MakeScroll takes the vertical amount first and the horizontal second, while mouseScrollDelta
    // gives x before y. The two events add up to (-1, 2), and the wheel axis is a tenth of the
    // vertical part, 0.2.
    Input::Inject(InputEvent::MakeScroll(1, -1));
    h.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(-1, 2));
    h.Step();
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    // An unknown axis name reads as zero and raises no error.
    EXPECT_EQ(Input::GetAxis("No such axis"), 0.0f);
}

// Pads are told apart by the device id given when they are added, here 7 and 9.
TEST(InputPolling, ControllersComeAndGoThroughInjection) {
    Harness h;
    EXPECT_TRUE(Input::GetJoystickNames().empty());
    Input::Inject(InputEvent::MakeControllerAdded(7, "Pad A", GamepadKind::Xbox));
    Input::Inject(InputEvent::MakeControllerAdded(9, "Pad B", GamepadKind::PlayStation));
    Input::Inject(InputEvent::MakeControllerButton(7, GamepadButton::South, true));
    Input::Inject(InputEvent::MakeControllerAxis(9, GamepadAxis::LeftX, -0.5f));
    Input::Inject(InputEvent::MakeControllerButton(42, GamepadButton::North, true));  // unknown pad: ignored
    EXPECT_TRUE(Input::GetJoystickNames().empty()) << "injected events wait for the frame";
    h.Step();
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad A", "Pad B"}));
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::South));
    // With an id only that pad is asked; without one, any pad that holds the button is enough.
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::South, 7));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::South, 9));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::North));
    EXPECT_TRUE(Input::AnyKeyDown());
    // Pad 7 is listed first but its stick is at rest, so the reading without an id has to come
    // from pad 9.
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), -0.5f);
    EXPECT_EQ(Input::State().FindPad(9)->kind, GamepadKind::PlayStation);

    // South is still held on this pad and no release is injected, so the removal itself has to
    // clear it.
    Input::Inject(InputEvent::MakeControllerRemoved(7));
    h.Step();
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad B"}));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::South)) << "a pad that left holds nothing";

    // A reset lets go of everything but the pads stay plugged in; a new engine session starts with none.
    Input::Reset();
    // There is no Step before these checks: unlike an injected event, Reset works at once.
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad B"}));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
    Input::ResetAll();
    EXPECT_TRUE(Input::GetJoystickNames().empty());
}

// Records a scripted session through an observer, then feeds the events into a fresh harness at
// the same frame numbers and expects the same end state.
TEST(InputPolling, RecordedEventsReplayToTheSameState) {
    std::vector<std::pair<int64_t, InputEvent>> recorded;
    {
        Harness h;
        int frame = 0;
        // The observer refers to frame, a local of this block, so it must be removed before the
        // block ends. frame is raised before the events go in, so they are tagged with the step
        // that applies them.
        int id = Input::AddObserver([&](const InputEvent& e) { recorded.push_back({frame, e}); });
        const std::vector<std::vector<InputEvent>> script = {
            {InputEvent::MakeControllerAdded(3, "Pad"), InputEvent::MakeKey('w', true)},
            {InputEvent::MakeControllerButton(3, GamepadButton::East, true),
             InputEvent::MakePointer(T::PointerDown, {10, 20}, 0), InputEvent::MakeText("hi")},
            {InputEvent::MakeControllerAxis(3, GamepadAxis::RightTrigger, 0.75f), InputEvent::MakeScroll(-1),
             InputEvent::MakePointer(T::PointerMove, {30, 40})},
        };
        for (const auto& events : script) {
            ++frame;
            for (const auto& e : events) Input::Inject(e);
            h.Step();
        }
        Input::RemoveObserver(id);
    }
    // The script holds 2 + 3 + 3 events, and each must be seen exactly once.
    ASSERT_EQ(recorded.size(), 8u);
    Harness h;
    // Within a frame the events keep their recorded order, which the button and key edges depend
    // on.
    for (int frame = 1; frame <= 3; ++frame) {
        for (auto& [f, e] : recorded)
            if (f == frame) Input::Inject(e);
        h.Step();
    }
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad"}));
    EXPECT_TRUE(Input::GetKey('w'));
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::East));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 0.75f);
    // The button went down in frame 2 and the move in frame 3 does not lift it; the position is
    // that of the later move.
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(30, 40));
    // Scroll lasts one frame, so this holds only because the scroll came in the last frame
    // replayed.
    EXPECT_EQ(Input::mouseScroll(), -1.0f);
}

// Text pieces of one frame are joined in order and gone by the next; a quit event sets a request
// that can be polled afterwards.
TEST(InputPolling, TextAndQuitGoThroughInjection) {
    Harness h;
    Input::Inject(InputEvent::MakeText("ab"));
    Input::Inject(InputEvent::MakeText("c"));
    h.Step();
    EXPECT_EQ(Input::textThisFrame(), "abc");
    EXPECT_FALSE(Engine::QuitRequested());
    InputEvent quit;
    quit.type = T::Quit;
    Input::Inject(quit);
    h.Step();
    EXPECT_EQ(Input::textThisFrame(), "");
    EXPECT_TRUE(Engine::QuitRequested());
}

// The new list replaces pads added through events too, so "Old" must be gone.
TEST(InputPolling, SetJoystickNamesReplacesThePadsAtTheNextFrame) {
    Harness h;
    Input::Inject(InputEvent::MakeControllerAdded(1, "Old"));
    h.Step();
    Input::SetJoystickNames({"New A", "New B"});
    h.Step();
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"New A", "New B"}));
}

// Sticks are kept within -1 to 1 and triggers within 0 to 1, so 7 becomes 1 and a trigger at -1
// becomes 0. A reading that is not a number counts as 0.
TEST(InputPolling, BadReadingsFromOutsideAreKeptInRange) {
    Harness h;
    Input::Inject(InputEvent::MakeControllerAdded(1, "Pad"));
    Input::Inject(InputEvent::MakeControllerAxis(1, GamepadAxis::LeftY, 7));
    Input::Inject(InputEvent::MakeControllerAxis(1, GamepadAxis::LeftTrigger, -1));
    Input::Inject(InputEvent::MakeControllerAxis(1, GamepadAxis::RightX, std::nanf("")));
    // An axis or button number outside the enum must be dropped before it can be used as an index.
    Input::Inject(InputEvent::MakeControllerAxis(1, static_cast<GamepadAxis>(99), 1));
    Input::Inject(InputEvent::MakeControllerButton(1, static_cast<GamepadButton>(-3), true));
    Input::Inject(InputEvent::MakeScroll(std::nanf("")));
    h.Step();
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 1.0f);
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftTrigger), 0.0f);
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightX), 0.0f);
    EXPECT_EQ(Input::mouseScroll(), 0.0f);
    // The button numbered -3 must not count as a press either.
    EXPECT_FALSE(Input::AnyKeyDown());
}

// The SDL side: controller events become the same injected events, sticks with y up.
TEST(ControllerEvents, SdlEventsTranslateToInputEvents) {
    SDL_Event ev{};
    ev.type = SDL_CONTROLLERBUTTONDOWN;
    ev.cbutton.which = 4;
    // SDL names face buttons by their Xbox letters, where B is the right-hand one, hence East.
    ev.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    auto out = internal::TranslateControllerEvent(ev);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, T::ControllerButtonDown);
    EXPECT_EQ(out[0].device, 4);
    EXPECT_EQ(out[0].button, static_cast<int>(GamepadButton::East));

    // SDL_Event is a union, so it is cleared before each reuse to keep fields of the previous
    // event from showing through.
    ev = {};
    ev.type = SDL_CONTROLLERAXISMOTION;
    ev.caxis.which = 4;
    ev.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's stick y grows downwards and the engine's upwards, so full deflection down becomes -1.
    ev.caxis.value = 32767;  // pushed down
    out = internal::TranslateControllerEvent(ev);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].axis, static_cast<int>(GamepadAxis::LeftY));
    EXPECT_FLOAT_EQ(out[0].value, -1.0f);

    ev = {};
    ev.type = SDL_CONTROLLERDEVICEREMOVED;
    ev.cdevice.which = 4;
    out = internal::TranslateControllerEvent(ev);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, T::ControllerRemoved);

    ev = {};
    ev.type = SDL_KEYDOWN;
    // An event that is not about a controller gives an empty list and no error.
    EXPECT_TRUE(internal::TranslateControllerEvent(ev).empty());

    // Losing the window's focus brings a pad to rest through the same stream.
    Harness h;
    Input::Inject(InputEvent::MakeControllerAdded(2, "Pad"));
    Input::Inject(InputEvent::MakeControllerButton(2, GamepadButton::Start, true));
    Input::Inject(InputEvent::MakeControllerAxis(2, GamepadAxis::RightX, 0.5f));
    h.Step();
    // The events are built from the pad's current state, a held Start and a stick at 0.5, so the
    // pad must already be known to FindPad, which the Step above sees to.
    for (const InputEvent& e : internal::RestEvents(*Input::State().FindPad(2))) Input::Inject(e);
    h.Step();
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::Start));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightX), 0.0f);

    // SDL's range is lopsided: -32768 / 32767 lies just beyond -1, yet the result must be -1
    // exactly to float precision. For the y axis the sign is turned as well.
    EXPECT_FLOAT_EQ(internal::NormalizeControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768), -1.0f);
    EXPECT_FLOAT_EQ(internal::NormalizeControllerAxis(SDL_CONTROLLER_AXIS_RIGHTY, -32768), 1.0f);
    EXPECT_FLOAT_EQ(internal::NormalizeControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -200), 0.0f);
    // 16384 / 32767 is about 0.50002, hence the tolerance.
    EXPECT_NEAR(internal::NormalizeControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384), 0.5f, 1e-3);
}

}  // namespace

namespace {

// A second finger must neither move nor drop what the first finger holds.
TEST(InputPolling, OnlyTheFirstFingerDrivesThePointer) {
    Harness h;
    PrimaryTouch touch;
    // Each call is a frame of its own, so an edge can be checked only right after the feed that
    // caused it. Map may return no events, as for a finger that does not drive the pointer.
    auto feed = [&](int64_t finger, T type, Vec2 p) {
        for (const InputEvent& e : touch.Map(finger, type, p)) Input::Inject(e);
        h.Step();
    };
    feed(1, T::PointerDown, {10, 10});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 10));
    feed(2, T::PointerDown, {200, 200});
    feed(2, T::PointerMove, {210, 200});
    feed(1, T::PointerMove, {20, 15});
    // The position follows finger 1 even though finger 2 was pressed and moved in between.
    EXPECT_EQ(Input::mousePosition(), Vec2(20, 15));
    feed(2, T::PointerUp, {210, 200});
    EXPECT_TRUE(Input::GetMouseButton(0)) << "the second finger lifting drops nothing";
    feed(1, T::PointerUp, {25, 15});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The lifting finger's last position is still taken over, not just the release.
    EXPECT_EQ(Input::mousePosition(), Vec2(25, 15));
    // With the first finger gone, the next finger down takes over.
    feed(2, T::PointerDown, {50, 60});
    // Finger 2 had been lifted before, so this is a new press and not a finger promoted while it
    // was resting on the screen.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(50, 60));
}

}  // namespace

namespace {

// Focus changes are events like any other: polled as a state and an edge, kept through a release of
// everything, and a repeated loss is no new edge.
TEST(InputPolling, TheWindowsFocusComesAndGoesThroughInjection) {
    Harness h;
    // A new session starts out focused, without any event.
    EXPECT_TRUE(Input::HasFocus());
    Input::Inject(InputEvent::MakeFocus(false));
    h.Step();
    EXPECT_FALSE(Input::HasFocus());
    EXPECT_TRUE(Input::FocusLostThisFrame());
    Input::Inject(InputEvent::MakeFocus(false));
    h.Step();
    // Only the edge is gone; the window is still without focus.
    EXPECT_FALSE(Input::FocusLostThisFrame());
    Input::Reset();
    h.Step();
    EXPECT_FALSE(Input::HasFocus()) << "releasing the keys does not bring the window back";
    Input::Inject(InputEvent::MakeFocus(true));
    h.Step();
    EXPECT_TRUE(Input::HasFocus());
    EXPECT_TRUE(Input::FocusGainedThisFrame());
    // The gain is an edge too, so it lasts one frame while the focus itself remains.
    h.Step();
    EXPECT_FALSE(Input::FocusGainedThisFrame());
}

}  // namespace
