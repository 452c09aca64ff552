// The pointer tooltip kit on a small scene: hovering world and interface objects, clicks on release,
// where the tooltip box goes near the screen's edges, and the pad pointer feeding the same clicks.
#include <gtest/gtest.h>

#include <string>

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/presentation/ControlSystem.h"
#include "game/presentation/PointerViewController.h"
#include "game/presentation/ReactToPointer.h"
#include "game/presentation/TextPanelViewController.h"
#include "support/Harness.h"

using namespace game;
using testing_support::Harness;

namespace {

// Builds one hidden tooltip box as JSON, with its sizing component pointed at the box itself and
// at its Text child. The value of extra is spliced in as the pivot's x, so it has to be a number:
// 0 pins the left edge and lets the box grow to the right, 1 pins the right edge and lets it grow
// to the left. The text starts 10 units in, half of the Padding of 20. Shown() reads child 0, so
// Text has to stay the first child.
std::string Box(const char* name, float x, const char* extra = "") {
    return std::string(R"({"name": ")") + name + R"(", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [)" +
           std::to_string(x) + R"(, 10], "sizeDelta": [60, 40], "pivot": [)" + extra + R"(, 0]},
      {"type": "Image", "raycastTarget": false},
      {"type": "TextPanelViewController", "Text": "Kit/Pointer/)" +
           name + R"(/Text", "Image": "Kit/Pointer/)" + name +
           R"(", "Padding": 20}],
     "children": [{"name": "Text", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "anchoredPosition": [10, 0],
       "sizeDelta": [200, 0], "pivot": [0, 0.5]},
      {"type": "Text", "fontSize": 16, "alignment": "MiddleLeft"}]}]})";
}

// The camera shows 640 x 360 px at 36 px a unit: world (0, 0) is the screen's middle. "Box" spans
// screen x 140..212, "Middle" sits under the screen's middle, and the interface "Panel" covers x 0..176.
std::string Scene(const char* kitReference = "640, 360") {
    // Panel and Box overlap on screen x 140 to 176, which is what lets a test put the pointer on
    // both. kitReference changes the layout size of the Kit canvas only; the UI canvas stays at
    // 640 by 360. Box alone sets a HoverDelay here, and the tests' waiting times are chosen around
    // its 0.2 seconds.
    return R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Box", "position": [-4, 0, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]},
     {"type": "ReactToPointer", "HoverDelay": 0.2, "TooltipMessage": "Box\\Name"}]},
  {"name": "Middle", "components": [{"type": "BoxCollider2D", "size": [2, 2]},
     {"type": "ReactToPointer", "TooltipMessage": "Middle"}]},
  {"name": "UI", "components": [{"type": "Canvas", "referenceResolution": [640, 360]},
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
   "children": [{"name": "Panel", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [176, 360]},
       {"type": "Image"}, {"type": "ReactToPointer", "IsUIElement": true, "TooltipMessage": "Panel"}],
     "children": [{"name": "Icon", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [0, 0], "sizeDelta": [40, 40]}, {"type": "Image"}]}]}]},
  {"name": "Kit", "components": [{"type": "Canvas", "referenceResolution": [)" +
           std::string(kitReference) + R"(], "sortingOrder": 10},
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     {"type": "ControlSystem"}],
   "children": [{"name": "Pointer", "components": [
       {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [0, 0]},
       {"type": "PointerViewController", "TooltipDisplay": "Kit/Pointer/Right", "TooltipDisplayLeft": "Kit/Pointer/Left",
        "TooltipText": "Kit/Pointer/Right/Text", "TooltipTextLeft": "Kit/Pointer/Left/Text",
        "NormalPointerDisplay": "Kit/Pointer/Normal", "LockedPointerDisplay": "Kit/Pointer/Locked"}],
     "children": [)" +
           Box("Right", 16, "0") + ", " + Box("Left", -16, "1") + R"(,
       {"name": "Normal", "components": [{"type": "RectTransform"}]},
       {"name": "Locked", "active": false, "components": [{"type": "RectTransform"}]}]}]},
  {"name": "Pad", "components": [{"type": "GamepadController", "Control": "Kit"}]}
]})";
}

// Pointer positions are in pixels with y running down, while the layout counts up from the bottom:
// kOnIcon at y 340 is 20 above the lower edge, inside the 40 by 40 icon. kOnBox at x 200 is clear
// of the panel, which ends at 176, and x 150 is on both. kOnNothing is below Middle, whose lower
// edge is at y 216.
constexpr engine::Vec2 kOnBox{200, 180}, kOnPanelAndBox{150, 180}, kOnIcon{20, 340}, kOnNothing{320, 330},
    kOnMiddle{320, 180};

// What a reactor raised, counted.
struct Seen {
    int entered = 0, exited = 0, selected = 0;
    // The listeners keep a pointer to this object, so it must stay where it is for as long as the
    // reactor can raise events.
    void Watch(ReactToPointer& r) {
        r.OnPointerEntered.AddListener([this] { ++entered; });
        r.OnPointerExited.AddListener([this] { ++exited; });
        r.OnPointerSelected.AddListener([this] { ++selected; });
    }
};

// Gives each test a fresh scene with the pointer at rest on nothing and counters already
// listening. The raw pointers point into the scene that h owns, so they are good only until
// TearDown.
class PointerKit : public ::testing::Test {
  protected:
    void SetUp() override {
        h = std::make_unique<Harness>();
        h->LoadScene(Scene());
        // The pointer is parked and the scene settled before any listener is added, so events from
        // the first frames are not counted and each test starts from zero.
        h->PointerMove(kOnNothing);
        h->Step(3);
        control = h->Find("Kit")->GetComponent<ControlSystem>();
        view = h->Find("Kit/Pointer")->GetComponent<PointerViewController>();
        control->PointerDisplayModeReset.AddListener([this] { ++resets; });
        control->PrimaryMouseClicked.AddListener([this] { ++primary; });
        control->SecondaryMouseClicked.AddListener([this] { ++secondary; });
        control->ObjectPrimaryClicked.Add([this](const ObjectPrimaryClicked& e) {
            clicked = e.Object;
            ++objectClicks;
        });
        box.Watch(Reactor("Box"));
        panel.Watch(Reactor("UI/Panel"));
        middle.Watch(Reactor("Middle"));
    }
    void TearDown() override {
        // The scene goes while the counters that its listeners write to still exist. Since h is
        // declared before them, leaving it to the destructor would reverse that order.
        h.reset();
        // The time scale is global, so a test that stops the game would otherwise leave it stopped
        // for the tests after it.
        engine::Time::timeScale = 1;
    }
    // The path is given from a root object, and both the object and its ReactToPointer must exist,
    // as nothing is checked before the dereference.
    ReactToPointer& Reactor(const char* path) { return *h->Find(path)->GetComponent<ReactToPointer>(); }
    // Jumps the pointer in one move and then lets time run. Calling it again with the same point
    // goes on resting there, so the waits add up.
    void MoveTo(engine::Vec2 p, float seconds) {
        h->PointerMove(p);
        h->StepSeconds(seconds);
    }
    engine::GameObject* RightBox() { return h->Find("Kit/Pointer")->FindChild("Right"); }
    engine::GameObject* LeftBox() { return h->Find("Kit/Pointer")->FindChild("Left"); }
    // Reads the text of a visible box; a hidden one gives an empty string whatever its text still
    // holds.
    std::string Shown(engine::GameObject* b) {
        return b->activeSelf() ? b->transform().GetChild(0)->GetComponent<engine::Text>()->text : "";
    }
    std::unique_ptr<Harness> h;
    ControlSystem* control = nullptr;
    PointerViewController* view = nullptr;
    Seen box, panel, middle;
    int resets = 0, primary = 0, secondary = 0, objectClicks = 0;
    engine::GameObject* clicked = nullptr;
};

TEST_F(PointerKit, AWorldObjectShowsItsTooltipOnceThePointerHasRestedAndClearsItOnLeaving) {
    MoveTo(kOnBox, 0.1f);
    EXPECT_EQ(box.entered, 0) << "still inside the hover delay";
    EXPECT_FALSE(RightBox()->activeSelf());
    // The two rests add up to 0.3 seconds, past the delay of 0.2; this second one would not prove
    // much about accumulation if the pointer had left in between.
    MoveTo(kOnBox, 0.2f);
    EXPECT_EQ(box.entered, 1);
    // The view keeps the message as it was given, with its single backslash; only the text drawn
    // in the box drops it.
    EXPECT_EQ(view->TooltipMessage, "Box\\Name");
    EXPECT_EQ(Shown(RightBox()), "BoxName") << "backslashes are not shown";
    EXPECT_FALSE(LeftBox()->activeSelf());
    MoveTo(kOnNothing, 0.1f);
    EXPECT_EQ(box.exited, 1);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(view->TooltipMessage, "");
    EXPECT_FALSE(RightBox()->activeSelf());
    EXPECT_FALSE(LeftBox()->activeSelf());
}

// Exits are not paired with entries: the exit is raised for an object whose entry never came, so a
// listener must not count on having been entered first.
TEST_F(PointerKit, LeavingInsideTheDelayShowsNothingButStillExitsAndResets) {
    MoveTo(kOnBox, 0.1f);
    MoveTo(kOnNothing, 0.3f);
    EXPECT_EQ(box.entered, 0);
    EXPECT_EQ(box.exited, 1);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(view->TooltipMessage, "");
}

TEST_F(PointerKit, TheInterfaceHidesTheWorldBehindIt) {
    // Half a second is well past Box's delay, so a count of zero for it comes from the panel in
    // front and not from too short a wait.
    MoveTo(kOnPanelAndBox, 0.5f);
    EXPECT_EQ(control->PrimaryHoveredObject(), h->Find("Box")) << "the ray still meets the box";
    EXPECT_EQ(control->PrimaryHoveredUiObject(), h->Find("UI/Panel"));
    EXPECT_EQ(box.entered, 0) << "behind the panel";
    EXPECT_EQ(panel.entered, 1);
    EXPECT_EQ(view->TooltipMessage, "Panel");
    // An element inside the panel keeps the panel hovered: no leaving, no second entry.
    MoveTo(kOnIcon, 0.2f);
    // Icon has no reactor of its own. It becomes the hovered interface object, yet Panel stays
    // focused because the icon is its child.
    EXPECT_EQ(control->PrimaryHoveredUiObject(), h->Find("UI/Panel/Icon"));
    EXPECT_EQ(panel.exited, 0);
    EXPECT_EQ(panel.entered, 1);
}

TEST_F(PointerKit, APrimaryClickIsRaisedOnReleaseAndSelectsTheFocusedObject) {
    MoveTo(kOnBox, 0.3f);
    h->PointerDown(kOnBox);
    // Two frames with the button held show that neither the press nor holding it raises the click.
    h->Step(2);
    EXPECT_EQ(primary, 0) << "a press is no click yet";
    EXPECT_EQ(box.selected, 0);
    h->PointerUp(kOnBox);
    h->Step();
    EXPECT_EQ(primary, 1);
    EXPECT_EQ(objectClicks, 1);
    EXPECT_EQ(clicked, h->Find("Box"));
    EXPECT_EQ(box.selected, 1);
    EXPECT_EQ(middle.selected, 0) << "only the focused object is selected";
    // Further frames after the release catch a click that is raised again on each frame.
    h->Step(3);
    EXPECT_EQ(primary, 1) << "one release, one click";
}

// Button 1 is the secondary one. With pointer y running down, the move {1, -1} goes right and up,
// giving 10 - 10 = 0 tenths, and still clicks; {0, 2} goes down and gives 0 + 20 = 20, which does
// not.
TEST_F(PointerKit, ASecondaryPressIsAClickOnlyWhenThePointerHardlyMoved) {
    struct Case {
        engine::Vec2 move;  // pixels moved while held
        bool click;
    };
    // Movement counts as x minus y in tenths of pixels with y up: a move up and right cancels out.
    for (Case c : {Case{{0, 0}, true}, Case{{1, 0}, false}, Case{{0, 2}, false}, Case{{1, -1}, true}}) {
        // The listener only ever adds, so the count is cleared for each case.
        secondary = 0;
        // Going back to the start has its own frame before the press; otherwise the way back from
        // the last case could count as movement while held.
        h->PointerMove(kOnNothing);
        h->Step();
        h->PointerDown(kOnNothing, 1);
        h->Step();
        h->PointerMove({kOnNothing.x + c.move.x, kOnNothing.y + c.move.y});
        // The move gets a frame of its own with the button still down, so it is seen as movement
        // during the hold and not only as the place of the release.
        h->Step();
        h->PointerUp({kOnNothing.x + c.move.x, kOnNothing.y + c.move.y}, 1);
        h->Step();
        EXPECT_EQ(secondary, c.click ? 1 : 0) << "moved " << c.move.x << ", " << c.move.y;
    }
}

TEST_F(PointerKit, TheInterfaceStillAnswersWhileTheGameIsStopped) {
    // With scaled time standing still, both entering and leaving still have to happen, so hovering
    // the interface cannot depend on scaled time.
    engine::Time::timeScale = 0;
    MoveTo(kOnPanelAndBox, 0.3f);
    EXPECT_EQ(panel.entered, 1);
    MoveTo(kOnNothing, 0.1f);
    EXPECT_EQ(panel.exited, 1);
    EXPECT_EQ(view->TooltipMessage, "") << "no tooltip left behind";
}

TEST_F(PointerKit, DisablingAFocusedReactorActsAsLeaving) {
    MoveTo(kOnBox, 0.3f);
    ASSERT_EQ(box.entered, 1);
    h->Find("Box")->SetActive(false);
    // No frame is stepped after the deactivation: the exit and the clearing of the message have to
    // happen inside SetActive itself.
    EXPECT_EQ(box.exited, 1);
    EXPECT_EQ(view->TooltipMessage, "");
}

TEST_F(PointerKit, AReactorDisabledByItsEnteredListenerLocksThePointer) {
    // The reactor is switched off from within its own entry event, so the pointer display has to
    // follow the state left by the listeners, swapping Normal for Locked.
    Reactor("Box").OnPointerEntered.AddListener([this] { Reactor("Box").Disabled = true; });
    EXPECT_TRUE(h->Find("Kit/Pointer")->FindChild("Normal")->activeSelf());
    MoveTo(kOnBox, 0.3f);
    EXPECT_FALSE(h->Find("Kit/Pointer")->FindChild("Normal")->activeSelf());
    EXPECT_TRUE(h->Find("Kit/Pointer")->FindChild("Locked")->activeSelf());
}

// The box opens to the left once the pointer view stood right of 460 canvas units from the middle on
// the frame before. A 1920-unit layout on a 960-pixel screen: pointer x 710 is 460 units from the middle.
TEST(PointerKitLayout, TheTooltipOpensLeftPastTheThreshold) {
    Harness h(960, 540);
    h.LoadScene(Scene("1920, 1080"));
    h.Step();
    auto* view = h.Find("Kit/Pointer")->GetComponent<PointerViewController>();
    // The message is handed over directly, because the pointer will rest on no reactor here and
    // only the choice of side is under test.
    h.Find("Kit")->GetComponent<ControlSystem>()->OnPointerTooltipUpdated("Tip");
    engine::GameObject* right = h.Find("Kit/Pointer")->FindChild("Right");
    engine::GameObject* left = h.Find("Kit/Pointer")->FindChild("Left");
    for (auto [offset, opensLeft] :
         {std::pair{0.0f, false}, std::pair{1.0f, true}, std::pair{-300.0f, false}}) {
        // Two canvas units go to a pixel, so x 710 is (710 - 480) * 2 = 460 units from the middle.
        // Offset 0 stands exactly on the threshold and still opens right, 1 gives 461 and opens
        // left, and -300 gives 160 and opens right again.
        view->Offset = {offset, 0, 0};
        h.PointerMove({710, 270});
        // The side is chosen from the previous frame's position, so one frame is not enough: the
        // view has to move first and choose afterwards.
        h.Step(3);
        EXPECT_EQ(left->activeSelf(), opensLeft) << "pointer view at " << 460 + offset;
        EXPECT_EQ(right->activeSelf(), !opensLeft) << "pointer view at " << 460 + offset;
    }
}

TEST_F(PointerKit, TheTooltipStaysOnTheScreenAndOffThePointAtBothEdges) {
    // A live reactor under the pointer would bring in its own tooltip in place of the long message
    // set next.
    Reactor("UI/Panel").Disabled = true;  // the left edge lies on the panel
    control->OnPointerTooltipUpdated("A rather long message that needs most of the box's width");
    struct Case {
        engine::Vec2 pointer;
        bool left;
    };
    // On this canvas x 636 is only 316 units from the middle, yet the left box is expected well
    // short of the 460 threshold. At y 2 a box in its usual place above the pointer would leave
    // the top of the screen, and the last case tries two edges at once.
    for (Case c :
         {Case{{4, 180}, false}, Case{{636, 180}, true}, Case{{320, 2}, false}, Case{{636, 357}, true}}) {
        MoveTo(c.pointer, 0.05f);
        engine::GameObject* b = c.left ? LeftBox() : RightBox();
        ASSERT_TRUE(b->activeSelf()) << c.pointer.x << ", " << c.pointer.y;
        engine::Rect r = b->GetComponent<engine::RectTransform>()->ScreenRect();
        // A box that was never sized to its text would pass the edge checks below without proving
        // anything.
        ASSERT_GT(r.w, 150) << "sized for the long message";
        EXPECT_GE(r.x, 0) << c.pointer.x << ", " << c.pointer.y;
        // Half a pixel of slack allows for rounding in the layout.
        EXPECT_LE(r.x + r.w, 640.5f) << c.pointer.x << ", " << c.pointer.y;
        EXPECT_GE(r.y, 0) << c.pointer.x << ", " << c.pointer.y;
        EXPECT_LE(r.y + r.h, 360.5f) << c.pointer.x << ", " << c.pointer.y;
        // The edges count as covered, so the box may not even touch the point.
        const bool coversPoint =
            c.pointer.x >= r.x && c.pointer.x <= r.x + r.w && c.pointer.y >= r.y && c.pointer.y <= r.y + r.h;
        EXPECT_FALSE(coversPoint) << "the box hides what it describes at " << c.pointer.x << ", "
                                  << c.pointer.y;
    }
}

TEST_F(PointerKit, ThePadClickFeedsTheSameEventsOnce) {
    engine::Input::Inject(engine::InputEvent::MakeControllerAdded(1, "Pad", engine::GamepadKind::Xbox));
    h->Step(3);  // the pad parks the pointer in the middle of the screen, on "Middle"
    h->StepSeconds(0.1f);
    ASSERT_EQ(middle.entered, 1);
    engine::Input::Inject(engine::InputEvent::MakeControllerButton(1, engine::GamepadButton::South, true));
    h->Step(2);
    engine::Input::Inject(engine::InputEvent::MakeControllerButton(1, engine::GamepadButton::South, false));
    // Extra frames after the release give a doubled click time to show up in the counts.
    h->Step(3);
    EXPECT_EQ(primary, 1) << "the pad's own press and release are one click";
    EXPECT_EQ(objectClicks, 1);
    EXPECT_EQ(clicked, h->Find("Middle"));
    EXPECT_EQ(middle.selected, 1);
    engine::Input::Inject(engine::InputEvent::MakeControllerRemoved(1));
    h->Step();
    // The mouse clicks as before once the pad has gone.
    h->PointerDown(kOnMiddle);
    h->Step();
    h->PointerUp(kOnMiddle);
    h->Step();
    // The count carries on from the pad's click, so 2 means the mouse added exactly one.
    EXPECT_EQ(primary, 2);
}

// The mouse is moved near a corner to show that its place is ignored: the position stays at half
// of 640 by 360.
TEST_F(PointerKit, InControllerModeThePointerIsTheScreensMiddle) {
    view->Mode = PointerMode::Controller;
    MoveTo({10, 10}, 0.05f);
    EXPECT_FLOAT_EQ(view->Position().x, 320);
    EXPECT_FLOAT_EQ(view->Position().y, 180);
}

// Having a tooltip message is not enough to be described; without a kit in the scene the answer
// has to be false, so that another label can take over.
TEST(PointerKitAbsent, AnObjectIsLeftToOtherLabelsWhenNoKitCanShowItsTooltip) {
    Harness h;
    h.LoadScene(
        R"({"objects": [{"name": "Tool", "components": [{"type": "ReactToPointer", "TooltipMessage": "Fan"}]}]})");
    h.Step();
    EXPECT_FALSE(ReactToPointer::Describes(h.Find("Tool")));
}

// The pointer rests on nothing throughout, so the answer depends on whether the reactor could show
// its tooltip and not on whether it is hovered. Disabling it takes effect at once, with no frame
// between.
TEST_F(PointerKit, AnObjectWithAShownTooltipIsDescribedByTheKit) {
    EXPECT_TRUE(ReactToPointer::Describes(h->Find("Box")));
    Reactor("Box").Disabled = true;
    EXPECT_FALSE(ReactToPointer::Describes(h->Find("Box")));
}

TEST(TextPanel, FitsItsTextAndWithCenterGrowsEvenly) {
    Harness h;
    h.LoadScene(
        R"({"objects": [{"name": "C", "components": [{"type": "Canvas", "referenceResolution": [640, 360]},
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
      "children": [{"name": "P", "components": [{"type": "RectTransform", "anchoredPosition": [100, 0],
          "sizeDelta": [50, 50]}, {"type": "Image"},
          {"type": "TextPanelViewController", "Text": "C/P/T", "Image": "C/P", "Padding": 20, "Center": true}],
        "children": [{"name": "T", "components": [{"type": "RectTransform", "sizeDelta": [400, 30]},
          {"type": "Text", "text": "short", "fontSize": 16}]}]}]}]})");
    // The panel is laid out once around the short text, so that the longer text is a change from a
    // known first state.
    h.Step();
    auto* text = h.Find("C/P/T")->GetComponent<engine::Text>();
    auto* rt = h.Find("C/P")->GetComponent<engine::RectTransform>();
    text->text = "a good deal longer than before";
    h.Step();
    const float w = text->PreferredSize().x + 20;
    // Requires a text more than 130 units wide, so that the panel really has to grow from its
    // drawn 50.
    ASSERT_GT(w, 150) << "the text is measured";
    EXPECT_NEAR(rt->sizeDelta.x, w, 0.01f);
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 50) << "one line: the drawn height";
    // The shift is half of the growth, measured against 30 and not the drawn 50. With w at 230 it
    // is (230 - 30) / 2 = 100, which takes x from 100 to 0.
    EXPECT_NEAR(rt->anchoredPosition.x, 100 - (w - 30) / 2, 0.01f) << "grown evenly from its first width";
}

}  // namespace
