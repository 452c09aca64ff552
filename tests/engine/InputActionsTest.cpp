/*
 * Checks input actions from description to callback: a JSON text becomes an asset of maps, actions
 * and bindings, injected device events feed it, and a harness step turns them into phases, values
 * and callbacks. The fixture tests share one set of controls, enable an action, a map or the whole
 * asset, inject events, step, and then compare what was recorded. Events injected before the same
 * step belong to one frame but keep their order, and many expectations rest on that. The last
 * tests load descriptions from files, checking the error text of bad ones and the binding list of
 * a good one.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/Input.h"
#include "engine/InputActions.h"
#include "engine/Log.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

using T = InputEvent::Type;

// Several tests depend on details here. SpeedZero stands before Test, which is the order their
// callbacks are expected in. Bindings, parts and groups are written both as plain strings and as
// objects or arrays, so that each spelling is loaded. Some bindings have no group, which the
// binding mask test needs.
const char* kControls = R"({
  "name": "Controls",
  "controlSchemes": [
    {"name": "Keyboard&Mouse", "devices": ["<Keyboard>", "<Mouse>"]},
    {"name": "Gamepad", "bindingGroup": "Gamepad", "devices": [{"devicePath": "<Gamepad>", "isOptional": false}]}
  ],
  "maps": [
    {"name": "UI", "actions": [
      {"name": "SpeedZero", "type": "Button", "bindings": [
        {"composite": "OneModifier", "parts": {"modifier": "<Keyboard>/shift", "binding": "<Keyboard>/0"}}]},
      {"name": "Test", "type": "Button", "bindings": [
        {"composite": "OneModifier", "name": "Meta or Shift",
         "parts": {"modifier": ["<Keyboard>/leftMeta", "<Keyboard>/shift"], "binding": "<Keyboard>/0"}}]},
      {"name": "Navigate", "type": "PassThrough", "expectedControlType": "Vector2", "bindings": [
        {"composite": "2DVector", "name": "Keyboard", "groups": "Keyboard&Mouse", "parts": {
          "up": ["<Keyboard>/w", "<Keyboard>/upArrow"], "down": ["<Keyboard>/s", "<Keyboard>/downArrow"],
          "left": ["<Keyboard>/a", "<Keyboard>/leftArrow"], "right": ["<Keyboard>/d", "<Keyboard>/rightArrow"]}},
        {"path": "<Gamepad>/dpad", "groups": ["Gamepad"]}]},
      {"name": "Cancel", "type": "Button", "bindings": ["*/{Cancel}"]},
      {"name": "Click", "type": "PassThrough", "expectedControlType": "Button", "initialStateCheck": true,
       "bindings": [{"path": "<Mouse>/leftButton", "groups": "Keyboard&Mouse"}, "<Touchscreen>/touch*/press"]},
      {"name": "ScrollWheel", "type": "Value", "bindings": ["<Mouse>/scroll/y"]},
      {"name": "HideUI", "type": "Button", "bindings": ["<Keyboard>/h"]}
    ]},
    {"name": "Player", "actions": [
      {"name": "Move", "type": "Value", "expectedControlType": "Vector2", "bindings": [
        {"path": "<Gamepad>/leftStick", "groups": "Gamepad"},
        {"composite": "Dpad", "name": "WASD", "mode": "Digital", "groups": "Keyboard&Mouse", "parts": {
          "up": "<Keyboard>/w", "down": "<Keyboard>/s", "left": "<Keyboard>/a", "right": "<Keyboard>/d"}}]},
      {"name": "Fire", "type": "Button", "bindings": [
        {"path": "<Gamepad>/rightTrigger", "groups": "Gamepad"},
        {"path": "<Mouse>/leftButton", "groups": "Keyboard&Mouse"},
        {"path": "<XRController>/{PrimaryAction}", "groups": "Gamepad"}]},
      {"name": "Rotate", "type": "Button", "bindings": [{"path": "<Keyboard>/r", "groups": "Keyboard&Mouse"},
                                                         "<Gamepad>/buttonNorth"]}
    ]}
  ]
})";

// Records every callback of the given actions as "Action.phase".
struct Recorder {
    std::vector<std::string> log;
    // The handlers keep this recorder and the action by reference and are not removed again, so
    // both must still exist whenever the action fires.
    void Watch(InputAction& a) {
        a.started +=
            [this, &a](const InputAction::CallbackContext&) { log.push_back(a.name() + ".started"); };
        a.performed +=
            [this, &a](const InputAction::CallbackContext&) { log.push_back(a.name() + ".performed"); };
        a.canceled +=
            [this, &a](const InputAction::CallbackContext&) { log.push_back(a.name() + ".canceled"); };
    }
    // Hands over the log and leaves it empty, so each call returns only what came since the last
    // one.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

// GoogleTest builds a new fixture for each test, so enabled actions, masks and subscriptions on
// the asset do not carry over. Members are destroyed in reverse order, so the asset goes before
// the harness it was used with.
class InputActions : public ::testing::Test {
  protected:
    Harness h;
    std::unique_ptr<InputActionAsset> asset = InputActionAsset::FromJson(kControls, "controls.json");
    Recorder rec;
    // Throws on an unknown name, so a typing error in a test fails at once instead of passing on a
    // null pointer. The reference is valid only as long as the asset is.
    InputAction& Action(const std::string& name) {
        InputAction* a = asset->FindAction(name);
        if (!a) throw std::runtime_error("no action " + name);
        return *a;
    }
    // Only queues the event; the tests call Step before they look for its effect.
    void Key(KeyCode k, bool down) { Input::Inject(InputEvent::MakeKey(k, down)); }
};

// The modifier must already be down at the moment 0 goes down. Order counts even inside one frame:
// shift then 0 performs once, 0 then shift does not perform at all.
TEST_F(InputActions, OneModifierPerformsOnlyWithTheModifierHeldFirst) {
    struct Case {
        const char* name;
        // Outer list: one entry per step. Inner list: the key events injected before that step, in
        // order, with true for down.
        std::vector<std::vector<std::pair<KeyCode, bool>>> frames;
        int performed;
    };
    // In the case with two taps, the first frame presses shift, then presses and releases 0, which
    // performs once; the second frame presses 0 again with shift still held, which makes 2.
    const Case cases[] = {
        {"shift then 0", {{{SDLK_LSHIFT, true}}, {{'0', true}}}, 1},
        {"right shift then 0 in one frame", {{{SDLK_RSHIFT, true}, {'0', true}}}, 1},
        {"0 alone", {{{'0', true}}}, 0},
        {"0 then shift", {{{'0', true}}, {{SDLK_LSHIFT, true}}}, 0},
        {"0 then shift in one frame", {{{'0', true}, {SDLK_LSHIFT, true}}}, 0},
        {"shift alone", {{{SDLK_LSHIFT, true}}}, 0},
        {"shift held, 0 tapped twice", {{{SDLK_LSHIFT, true}, {'0', true}, {'0', false}}, {{'0', true}}}, 2},
        {"shift released before 0", {{{SDLK_LSHIFT, true}, {SDLK_LSHIFT, false}, {'0', true}}}, 0},
    };
    InputAction& zero = Action("SpeedZero");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases end with keys still down, so the input is reset and stepped before the action is
        // enabled; otherwise a shift left from one case could count as the modifier of the next.
        Input::Reset();
        h.Step();
        zero.Enable();
        int performed = 0;
        // Subscribing with += gives back an id. It is needed below, because the handler refers to
        // a counter that lives for only one pass of the loop while the action lives on.
        int id = zero.performed += [&](const InputAction::CallbackContext& ctx) {
            ++performed;
            // The control reported is the one bound to the "binding" part, not the modifier,
            // whichever shift key was held.
            EXPECT_EQ(ctx.control, "<Keyboard>/0");
            EXPECT_TRUE(ctx.ReadValueAsButton());
        };
        for (const auto& frame : c.frames) {
            for (auto [k, down] : frame) Key(k, down);
            h.Step();
        }
        EXPECT_EQ(performed, c.performed);
        // Without this, the next case would call a handler whose counter is gone.
        zero.performed.Remove(id);
        zero.Disable();
    }
}

// Two actions bound to the same keys both act; neither uses up the key press for the other. All
// callbacks of SpeedZero come before those of Test, as the actions stand in the map.
TEST_F(InputActions, ShiftAndZeroTriggerBothComposites) {
    asset->FindActionMap("UI")->Enable();
    rec.Watch(Action("SpeedZero"));
    rec.Watch(Action("Test"));
    Key(SDLK_LSHIFT, true);
    h.Step();
    Key('0', true);
    h.Step();
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"SpeedZero.started", "SpeedZero.performed",
                                                    "Test.started", "Test.performed"}));
    EXPECT_TRUE(Action("SpeedZero").triggered());
    EXPECT_TRUE(Action("Test").WasPressedThisFrame());
    // Letting go of the modifier ends both, though 0 is still down.
    Key(SDLK_LSHIFT, false);
    h.Step();
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"SpeedZero.canceled", "Test.canceled"}));
    EXPECT_TRUE(Action("Test").WasReleasedThisFrame());
    // The meta key alone is a modifier of one of them.
    Key('0', false);
    // SpeedZero accepts only shift, while Test lists leftMeta as well, so only Test may answer.
    // The 0 key is let go first, so that its new press comes after the modifier.
    Key(SDLK_LGUI, true);
    Key('0', true);
    h.Step();
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"Test.started", "Test.performed"}));
}

// Six steps are recorded: press, two frames of holding, release, an idle frame, and a tap that
// fits within one frame.
TEST_F(InputActions, ButtonCallbacksComeInOrderOverAHold) {
    InputAction& hide = Action("HideUI");
    hide.Enable();
    rec.Watch(hide);
    std::vector<std::vector<std::string>> frames;
    std::vector<std::string> flags;
    // Runs one frame and stores its callbacks and its flags side by side. The letters stand for
    // pressed this frame (P), held (H), released this frame (R) and triggered (T), with a dash for
    // no.
    auto step = [&] {
        h.Step();
        frames.push_back(rec.Take());
        flags.push_back(std::string(hide.WasPressedThisFrame() ? "P" : "-") + (hide.IsPressed() ? "H" : "-") +
                        (hide.WasReleasedThisFrame() ? "R" : "-") + (hide.triggered() ? "T" : "-"));
    };
    Key('h', true);
    step();
    step();
    step();
    Key('h', false);
    step();
    step();
    // Down and up within one frame still starts, performs and cancels, in that order.
    Key('h', true);
    Key('h', false);
    step();
    using V = std::vector<std::string>;
    EXPECT_EQ(frames, (std::vector<V>{{"HideUI.started", "HideUI.performed"},
                                      {},
                                      {},
                                      {"HideUI.canceled"},
                                      {},
                                      {"HideUI.started", "HideUI.performed", "HideUI.canceled"}}));
    // P, R and T describe what happened during the frame, H the state at its end. So the quick tap
    // reads "P-RT": pressed, released and triggered, yet no longer held.
    EXPECT_EQ(flags, (std::vector<std::string>{"PH-T", "-H--", "-H--", "--R-", "----", "P-RT"}));
    EXPECT_EQ(hide.phase(), InputActionPhase::Waiting);
}

// The same keys go to two composites. Navigate sets no mode and gives diagonals of length 1; Move
// sets "Digital" and gives the plain sum of its parts. Move has no arrow keys, so s with the left
// arrow is (-d, -d) for Navigate but (0, -1) for Move.
TEST_F(InputActions, TwoDVectorFromWasdAndArrows) {
    struct Case {
        std::vector<KeyCode> held;
        Vec2 navigate;  // digital, normalized
        Vec2 move;      // digital, not normalized
    };
    // About 0.7071, the length of each part of a diagonal unit vector: 0.5 + 0.5 = 1.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{'w'}, {0, 1}, {0, 1}},
        {{'s'}, {0, -1}, {0, -1}},
        {{'a'}, {-1, 0}, {-1, 0}},
        {{SDLK_RIGHT}, {1, 0}, {0, 0}},
        {{'w', 'd'}, {d, d}, {1, 1}},
        {{'a', 'd'}, {0, 0}, {0, 0}},
        {{'s', SDLK_LEFT}, {-d, -d}, {0, -1}},
        {{}, {0, 0}, {0, 0}},
    };
    InputAction& nav = Action("Navigate");
    InputAction& move = Action("Move");
    nav.Enable();
    move.Enable();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.held));
        // Clears the keys held by the case before, which are not released by events.
        Input::Reset();
        h.Step();
        for (KeyCode k : c.held) Key(k, true);
        h.Step();
        Vec2 n = nav.ReadValue<Vec2>(), m = move.ReadValue<Vec2>();
        EXPECT_NEAR(n.x, c.navigate.x, 1e-5);
        EXPECT_NEAR(n.y, c.navigate.y, 1e-5);
        EXPECT_NEAR(m.x, c.move.x, 1e-5);
        EXPECT_NEAR(m.y, c.move.y, 1e-5);
    }
}

// Each change to a value other than rest performs, and the return to rest cancels instead. That
// makes three performed callbacks, for (0, 1), (1, 1) and (1, 0), with a start before the first
// and a cancel at (0, 0).
TEST_F(InputActions, ValueActionStartsPerformsOnChangeAndCancelsAtRest) {
    InputAction& move = Action("Move");
    move.Enable();
    rec.Watch(move);
    std::vector<Vec2> seen;
    move.performed += [&](const InputAction::CallbackContext& ctx) { seen.push_back(ctx.ReadValue<Vec2>()); };
    Key('w', true);
    h.Step();
    Key('d', true);
    h.Step();
    h.Step();  // no change: no callback
    // Both releases fall in one frame but are handled one after the other, so the value between
    // them is reported too.
    Key('w', false);
    Key('d', false);
    h.Step();
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"Move.started", "Move.performed", "Move.performed",
                                                    "Move.performed", "Move.canceled"}));
    // Releasing w first passes through (1, 0) before rest.
    EXPECT_EQ(seen, (std::vector<Vec2>{{0, 1}, {1, 1}, {1, 0}}));
    EXPECT_EQ(move.ReadValue<Vec2>(), Vec2(0, 0));

    // A value action enabled while its key is down picks it up at the next frame, with no new event.
    move.Disable();
    // The key event is used up by a step while the action is disabled, so only the state of the
    // key can start the action later. A button action behaves differently, as the test for
    // disabling a map shows.
    Key('s', true);
    h.Step();
    move.Enable();
    h.Step();
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"Move.started", "Move.performed"}));
    EXPECT_EQ(move.ReadValue<Vec2>(), Vec2(0, -1));
}

TEST_F(InputActions, DisablingAMapStopsItsCallbacks) {
    InputActionMap* ui = asset->FindActionMap("UI");
    ui->Enable();
    EXPECT_TRUE(ui->enabled());
    // Enabling one map leaves the others of the asset as they were.
    EXPECT_FALSE(asset->FindActionMap("Player")->enabled());
    rec.Watch(Action("HideUI"));
    rec.Watch(Action("Cancel"));
    Key('h', true);
    h.Step();
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"HideUI.started", "HideUI.performed"}));
    // Disabling cancels what is in progress, at once, and then nothing more arrives.
    ui->Disable();
    // No step lies between Disable and this check, so the cancel callback must have run inside
    // Disable itself.
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"HideUI.canceled"}));
    EXPECT_FALSE(ui->enabled());
    EXPECT_EQ(Action("HideUI").phase(), InputActionPhase::Disabled);
    Key('h', false);
    Key(SDLK_ESCAPE, true);
    h.Step();
    // Leaves h down with the map disabled, which sets up the check after enabling that a held key
    // does not count as a new press.
    Key('h', true);
    h.Step();
    EXPECT_TRUE(rec.Take().empty());
    EXPECT_FALSE(Action("HideUI").IsPressed());
    // Enabled again while h is held: a button must be let go of before it acts again.
    ui->Enable();
    h.Step();
    EXPECT_TRUE(rec.Take().empty());
    // The release gives no callback, since the button had not started; it only makes the next
    // press count.
    Key('h', false);
    h.Step();
    Key('h', true);
    h.Step();
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"HideUI.started", "HideUI.performed"}));
}

// A pass-through action has no start, so every change, the return to 0 included, arrives as
// performed.
TEST_F(InputActions, PassThroughPerformsOnEveryChange) {
    InputAction& click = Action("Click");
    std::vector<float> values;
    click.performed +=
        [&](const InputAction::CallbackContext& ctx) { values.push_back(ctx.ReadValue<float>()); };
    click.started +=
        [&](const InputAction::CallbackContext&) { ADD_FAILURE() << "pass-through never starts"; };
    // With the initial check, a button already down when enabled is reported at the next frame.
    Input::Inject(InputEvent::MakePointer(T::PointerDown, {3, 3}));
    // This step uses up the pointer event before the action is enabled, so the first value, 1, can
    // come only from the initial state check. The up and down that follow in one frame add 0 and
    // 1.
    h.Step();
    click.Enable();
    h.Step();
    Input::Inject(InputEvent::MakePointer(T::PointerUp, {3, 3}));
    Input::Inject(InputEvent::MakePointer(T::PointerDown, {3, 3}));
    h.Step();
    EXPECT_EQ(values, (std::vector<float>{1, 0, 1}));
}

// The wheel has no release event. A step without a new scroll takes the value back to 0, which
// cancels the action like any other return to rest.
TEST_F(InputActions, WheelValueReturnsToRestTheNextFrame) {
    InputAction& wheel = Action("ScrollWheel");
    wheel.Enable();
    rec.Watch(wheel);
    Input::Inject(InputEvent::MakeScroll(1));
    h.Step();
    EXPECT_EQ(wheel.ReadValue<float>(), 1.0f);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"ScrollWheel.started", "ScrollWheel.performed"}));
    h.Step();
    EXPECT_EQ(wheel.ReadValue<float>(), 0.0f);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"ScrollWheel.canceled"}));
}

TEST_F(InputActions, GamepadControlsAndBindingMask) {
    asset->Enable();
    // Later controller events carry the same id, 1, which ties them to this pad.
    Input::Inject(InputEvent::MakeControllerAdded(1, "Pad", GamepadKind::Xbox));
    h.Step();
    // A resting stick inside the dead zone is no input; a full push reads 1.
    Input::Inject(InputEvent::MakeControllerAxis(1, GamepadAxis::LeftX, 0.1f));
    h.Step();
    EXPECT_FALSE(Action("Move").inProgress());
    Input::Inject(InputEvent::MakeControllerAxis(1, GamepadAxis::LeftY, 0.99f));
    // Centres the other axis, so the stick points straight up. The raw 0.99 is expected to read as
    // 1, so the value near the edge is raised to the full range.
    Input::Inject(InputEvent::MakeControllerAxis(1, GamepadAxis::LeftX, 0));
    h.Step();
    EXPECT_NEAR(Action("Move").ReadValue<Vec2>().y, 1.0f, 1e-5);
    // Triggers press a button action past the press point; "*/{Cancel}" finds the east button.
    Input::Inject(InputEvent::MakeControllerAxis(1, GamepadAxis::RightTrigger, 0.9f));
    Input::Inject(InputEvent::MakeControllerButton(1, GamepadButton::East, true));
    h.Step();
    EXPECT_TRUE(Action("Fire").WasPressedThisFrame());
    EXPECT_TRUE(Action("Cancel").WasPressedThisFrame());
    EXPECT_EQ(Action("Cancel").activeControl(), "<Gamepad>/buttonEast");

    // The gamepad scheme: keyboard bindings of the other scheme stop, bindings with no group go on.
    asset->SetBindingMask("Gamepad");
    // The r key is bound to Rotate under the keyboard group, which the mask shuts out. It stays
    // down until the pad is removed.
    Key('r', true);
    h.Step();
    EXPECT_FALSE(Action("Rotate").IsPressed());
    // The binding to the north button names no group, so it works under this mask and presses
    // Rotate.
    Input::Inject(InputEvent::MakeControllerButton(1, GamepadButton::North, true));
    Key(SDLK_ESCAPE, true);
    h.Step();
    EXPECT_TRUE(Action("Rotate").IsPressed());
    asset->SetBindingMask("Keyboard&Mouse");
    // Lets go of the trigger, so that the press of Fire checked below can come only from the mouse
    // binding.
    Input::Inject(InputEvent::MakeControllerAxis(1, GamepadAxis::RightTrigger, 0));
    h.Step();
    EXPECT_FALSE(Action("Fire").IsPressed());
    Input::Inject(InputEvent::MakePointer(T::PointerDown, {1, 1}));
    h.Step();
    EXPECT_TRUE(Action("Fire").IsPressed());
    // Devices restrict by layout: only the pad counts now.
    asset->SetBindingMask("");
    // The mouse button is still down, but the mouse is no longer among the devices, so Fire must
    // end without a release event.
    asset->SetDevices(std::vector<std::string>{"<Gamepad>"});
    h.Step();
    EXPECT_FALSE(Action("Fire").IsPressed());
    EXPECT_TRUE(Action("Cancel").IsPressed()) << "the east button is still down";

    // Unplugging the pad lets go of what it held.
    asset->SetDevices(std::nullopt);
    rec.Watch(Action("Rotate"));
    Input::Inject(InputEvent::MakeControllerRemoved(1));
    // The r key is let go as well, because it is also bound to Rotate and would be a second
    // control holding it. With the pad gone in the same frame, exactly one cancel is expected.
    Key('r', false);
    h.Step();
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"Rotate.canceled"}));
    EXPECT_EQ(asset->FindControlSchemeIndex("Gamepad"), 1);
    // This scheme gives no bindingGroup of its own, so its name serves as one.
    EXPECT_EQ(asset->controlSchemes()[0].bindingGroup, "Keyboard&Mouse");
}

TEST_F(InputActions, CallbacksMayDisableOrDestroyTheirOwnActions) {
    asset->Enable();
    // The first callback frees the whole set; the rest of the frame must not touch it.
    Action("SpeedZero").performed += [&](const InputAction::CallbackContext&) { asset.reset(); };
    // Test is bound to the same keys and comes after SpeedZero, so it would be next to run if the
    // frame went on with the freed set.
    Action("Test").performed +=
        [&](const InputAction::CallbackContext&) { ADD_FAILURE() << "freed action ran"; };
    Key(SDLK_LSHIFT, true);
    Key('0', true);
    // Leaves one more event in the frame after the press that frees the asset, so the rest of the
    // queue is handled with the actions gone.
    Key('0', false);
    h.Step();
    // Also proves that the callback ran, since nothing else resets the pointer.
    EXPECT_EQ(asset, nullptr);
    h.Step();

    // Unsubscribing during a round skips the later subscriber of that round.
    InputAction jump("Jump", InputActionType::Button, "<Keyboard>/space");
    jump.Enable();
    int second = 0, secondId = 0;
    // The id is captured by reference because it is not known until the next line subscribes the
    // second handler.
    jump.performed += [&](const InputAction::CallbackContext&) { jump.performed.Remove(secondId); };
    secondId = jump.performed += [&](const InputAction::CallbackContext&) { ++second; };
    // Added with an owner, so that it can be removed below through that owner rather than by an
    // id. It disables the action from inside the action's own cancel callback.
    jump.canceled.Add([&](const InputAction::CallbackContext&) { jump.Disable(); }, this);
    Key(SDLK_SPACE, true);
    h.Step();
    EXPECT_EQ(second, 0);
    Key(SDLK_SPACE, false);
    h.Step();
    EXPECT_FALSE(jump.enabled());
    jump.canceled.RemoveOwner(this);
    EXPECT_EQ(jump.canceled.size(), 0u);
}

// Paths for devices such as a joystick, pen or XR controller must load without an error, and the
// other bindings of the same actions must go on working beside them.
TEST_F(InputActions, DescriptionsForDevicesThisPlatformLacksStillLoad) {
    auto a = InputActionAsset::FromJson(R"({"maps": [{"name": "M", "actions": [
      {"name": "Look", "type": "Value", "bindings": ["<Joystick>/{Hatswitch}", "<Pointer>/delta",
                                                     "<XRController>/{Primary2DAxis}", "<Joystick>/stick"]},
      {"name": "Point", "type": "PassThrough", "bindings": ["<Pen>/position", "<VirtualMouse>/position",
                                                            "<Touchscreen>/touch*/position", "<Mouse>/position"]},
      {"name": "Start", "type": "Button", "bindings": ["<XInputController>/buttonNorth",
                                                       "<DualShockGamepad>/buttonNorth", "*/{Submit}"]},
      {"name": "Fire", "type": "Button", "bindings": ["<Touchscreen>/primaryTouch/tap", "<Joystick>/trigger"]}
    ]}]})");
    ASSERT_NE(a, nullptr);
    a->Enable();
    // Brand layouts pick their pads: a PlayStation pad's north button is the DualShock binding only.
    Input::Inject(InputEvent::MakeControllerAdded(5, "PS pad", GamepadKind::PlayStation));
    Input::Inject(InputEvent::MakeControllerButton(5, GamepadButton::North, true));
    h.Step();
    EXPECT_EQ(a->FindAction("M/Start")->activeControl(), "<DualShockGamepad>/buttonNorth");
    Input::Inject(InputEvent::MakePointer(T::PointerMove, {40, 50}));
    h.Step();
    EXPECT_EQ(a->FindAction("Point")->ReadValue<Vec2>(), Vec2(40, 50));
    // FindBinding gives the action and the index of the binding in it: the pen path is the first
    // binding of Point, so 0.
    EXPECT_EQ(a->FindBinding("<Pen>/position"), std::make_pair(a->FindAction("Point"), 0));
    // The north button is still held while Return goes down, and the active control must stay the
    // one that already holds the action.
    Key(SDLK_RETURN, true);
    h.Step();
    EXPECT_EQ(a->FindAction("Start")->activeControl(), "<DualShockGamepad>/buttonNorth");
    EXPECT_TRUE(a->FindAction("Start")->IsPressed());
}

// Bad descriptions: the message names the file, the map, the action and what is wrong.
TEST(InputActionFiles, BadDescriptionsGiveClearErrors) {
    Harness h;
    struct Case {
        const char* json;
        // Pieces that must all appear in the message, wherever they stand, so its wording can
        // change around them.
        std::vector<const char*> mentions;
    };
    // The misspelt names are the point of these cases; correcting one would make its description
    // load and the test fail.
    const Case cases[] = {
        {R"({"maps": [{"name": "UI", "actions": [{"name": "Test", "type": "Button", "bindings": [
           {"composite": "OneModifier", "parts": {"modifier": "<Keyboard>/shfit", "binding": "<Keyboard>/0"}}]}]}]})",
         {"map \"UI\"", "action \"Test\"", "binding 1", "unknown control \"<Keyboard>/shfit\""}},
        {R"({"maps": [{"name": "UI", "actions": [{"name": "Go", "type": "Button", "bindings": ["<Keybord>/g"]}]}]})",
         {"action \"Go\"", "unknown device \"<Keybord>\""}},
        {R"({"maps": [{"name": "UI", "actions": [{"name": "Go", "type": "Toggle"}]}]})",
         {"action \"Go\"", "unknown type \"Toggle\""}},
        {R"({"maps": [{"name": "UI", "actions": [{"name": "Go", "type": "Button", "bindigs": []}]}]})",
         {"action \"Go\"", "unknown key \"bindigs\""}},
        {R"({"maps": [{"name": "UI", "actions": [{"name": "Go", "type": "Button"}, {"name": "Go", "type": "Value"}]}]})",
         {"action \"Go\"", "appears twice"}},
        {R"({"maps": [{"name": "UI", "actions": [{"type": "Button"}]}]})",
         {"map \"UI\"", "\"name\" is missing"}},
        {R"({"maps": [{"name": "UI", "actions": [{"name": "Speed", "type": "Button", "bindings": [
           {"composite": "OneModifier", "parts": {"modifier": "<Keyboard>/shift"}}]}]}]})",
         {"action \"Speed\"", "lacks its \"binding\" part"}},
        {R"({"maps": [{"name": "UI", "actions": [{"name": "Move", "type": "Value", "bindings": [
           {"composite": "2DVector", "parts": {"upp": "<Keyboard>/w"}}]}]}]})",
         {"action \"Move\"", "no part \"upp\""}},
        {R"({"controlSchemes": [{"name": "Gamepad", "devices": ["<Gamepad>"]}],
            "maps": [{"name": "UI", "actions": [{"name": "Go", "type": "Button", "bindings": [
           {"path": "<Gamepad>/start", "groups": "Gamepd"}]}]}]})",
         {"action \"Go\"", "group \"Gamepd\""}},
        {R"({"maps": [{"name": "UI", "actions": [{"name": "Go", "type": "Button", "bindings": ["<Gamepad>/"]}]}]})",
         {"action \"Go\"", "names no control"}},
        {R"({"maps": [{"name": "UI", "actions": [ {"name": "Go", ]}]})", {"not valid JSON"}},
        {R"({"maps": {}})", {"\"maps\" must be an array"}},
        {R"({"controlSchemes": [{"name": "Pad", "devices": ["<Gamepda>"]}], "maps": []})",
         {"control scheme \"Pad\"", "unknown device \"<Gamepda>\""}},
    };
    std::string path = (h.folder() / "bad_controls.json").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The unnamed stream closes at the end of the statement, so the text is on disk before it
        // is loaded. Opening it again clears what the case before wrote.
        std::ofstream(path) << c.json;
        try {
            InputActionAsset::LoadFile(path);
            ADD_FAILURE() << "loaded a bad description";
        } catch (const InputActionError& e) {
            std::string msg = e.what();
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with the file's path.
            EXPECT_EQ(msg.rfind(path + ": ", 0), 0u) << msg;
            for (const char* m : c.mentions)
                EXPECT_NE(msg.find(m), std::string::npos) << msg << "\nlacks: " << m;
        }
    }
    // The non-throwing form logs the same message and hands back nothing.
    LogCapture log;
    std::string error;
    // No file was written under this name, so the load fails at reading and not at parsing.
    EXPECT_EQ(InputActionAsset::TryLoadFile(path + ".missing", error), nullptr);
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    EXPECT_TRUE(log.Contains(error));
    // A bad path added in code names the action too.
    InputAction a("Dash", InputActionType::Button);
    // The path names no device in angle brackets, so it is refused when added, not later when
    // input arrives.
    EXPECT_THROW(a.AddBinding("space"), InputActionError);
    try {
        a.AddCompositeBinding("3DVector", {{"up", "<Keyboard>/w"}});
    } catch (const InputActionError& e) {
        EXPECT_NE(std::string(e.what()).find("action \"Dash\": unknown composite \"3DVector\""),
                  std::string::npos);
    }
}

TEST(InputActionFiles, GoodFileLoadsWithItsBindingsListed) {
    Harness h;
    std::string path = (h.folder() / "controls.json").string();
    std::ofstream(path) << kControls;
    auto asset = InputActionAsset::LoadFile(path);
    EXPECT_EQ(asset->name, "Controls");
    EXPECT_EQ(asset->actionMaps().size(), 2u);
    // Seven actions in the UI map and three in Player.
    EXPECT_EQ(asset->actions().size(), 10u);
    EXPECT_TRUE(asset->Contains(asset->FindAction("Player/Fire")));
    // Fire exists only in Player; with a map named in the path, the other maps are not searched.
    EXPECT_EQ(asset->FindAction("UI/Fire"), nullptr);
    const auto& b = asset->FindAction("Test")->bindings();
    // The list is flat: the composite comes first, then one entry per path. The modifier lists two
    // keys, so the entries are the composite, leftMeta, shift and 0, which makes 4. For the
    // composite itself, path holds its kind and name its label.
    ASSERT_EQ(b.size(), 4u);  // the composite and its three parts
    EXPECT_TRUE(b[0].isComposite);
    EXPECT_EQ(b[0].name, "Meta or Shift");
    EXPECT_EQ(b[0].path, "OneModifier");
    EXPECT_EQ(b[1].name, "modifier");
    EXPECT_EQ(b[1].path, "<Keyboard>/leftMeta");
    EXPECT_TRUE(b[3].isPartOfComposite);
    // One group written as a plain string is stored as a list of one.
    EXPECT_EQ(asset->FindAction("Navigate")->bindings()[0].groups,
              (std::vector<std::string>{"Keyboard&Mouse"}));
    EXPECT_EQ(asset->FindAction("Move")->expectedControlType(), "Vector2");
}

}  // namespace
