// Widgets driven through their pointer hooks and through keyboard focus, configured from scene data.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/UIWidgets.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// Shared by all UiReceiver objects of a scene, so entries keep the order of the calls even across
// objects.
std::vector<std::string> g_calls;

// Records the named methods that UI events call on it.
class UiReceiver : public Behaviour {
  public:
    // The strings are what "method" in scene data refers to. The methods differ in their parameter
    // on purpose of coverage: none, text, float and int, so the tests below also run the passing
    // of arguments of each kind.
    static void Describe(Fields<UiReceiver>& f) {
        f.Method("OpenGame", &UiReceiver::OpenGame)
            .Method("Pressed", &UiReceiver::Pressed)
            .Method("Released", &UiReceiver::Released)
            .Method("SetVolume", &UiReceiver::SetVolume)
            .Method("Chose", &UiReceiver::Chose)
            .Method("Switched", &UiReceiver::Switched);
    }
    void OpenGame(std::string arg) { g_calls.push_back("OpenGame:" + arg); }
    void Pressed() { g_calls.push_back("Pressed"); }
    void Released() { g_calls.push_back("Released"); }
    // Logs hundredths as a whole number. Rounding matters: a value a hair under 0.6 would turn
    // into 59 if it were cut off.
    void SetVolume(float v) {
        g_calls.push_back("SetVolume:" + std::to_string(static_cast<int>(std::lround(v * 100))));
    }
    void Chose(int i) { g_calls.push_back("Chose:" + std::to_string(i)); }
    // Takes text, so a toggle's state arrives as "true" or "false". The object's name in front
    // tells several receivers apart, as in "A:false".
    void Switched(std::string on) { g_calls.push_back(gameObject().name + ":" + on); }
};
CLAIMDESK_COMPONENT(UiReceiver);

std::vector<std::string> Take() {
    // Empties the list as it returns it, so each check covers just the calls since the last one.
    // Some tests call it merely to throw earlier calls away.
    return std::exchange(g_calls, {});
}

// A 640x360 harness with a canvas of the same reference size: one canvas unit is one pixel,
// canvas y = 360 - screen y.
std::string Scene(const std::string& children) {
    // The children text follows a comma, so it must hold at least one object and must not end with
    // a comma. Panel is the common receiver, reached as "Canvas/Panel".
    return R"({"name": "T", "objects": [
      {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [640, 360]}, {"type": "RectTransform"}],
       "children": [
         {"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "UiReceiver"}]},
         )" +
           children + R"(
       ]}]})";
}

// A rectangle at the canvas's bottom-left corner.
std::string RectAt(float x, float y, float w, float h) {
    // RectAt(100, 100, 200, 60) covers screen x 100 to 300 and y 200 to 260, as screen y is 360
    // minus canvas y.
    return R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [)" +
           std::to_string(x) + "," + std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(w) + "," +
           std::to_string(h) + "]}";
}

// The delta stays zero unless given. Slider and scroll view tests move by screen position alone;
// the button dragged inside a scroll view is given both.
PointerEventData At(Vec2 screen, Vec2 delta = {}) {
    PointerEventData e;
    e.screenPosition = screen;
    e.delta = delta;
    return e;
}

// Calls the hooks straight on the component, in the order a real click brings them. No hit test
// runs, so it reaches the widget even if something covers it or the point lies outside.
void Click(Behaviour* b, Vec2 screen) {
    b->OnPointerEnter(At(screen));
    b->OnPointerDown(At(screen));
    b->OnPointerUp(At(screen));
    b->OnPointerClick(At(screen));
}

class UIWidgets : public ::testing::Test {
  protected:
    // Runs once per test. Tests that loop over cases clear the list again themselves when a case
    // could leave calls behind.
    void SetUp() override { g_calls.clear(); }
};

const char* kButton = R"({"name": "Button", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [200, 60]},
    {"type": "Image"},
    {"type": "Button",
     "onClick": [{"target": "Canvas/Panel", "method": "OpenGame", "arg": "2"}],
     "onPress": [{"target": "Canvas/Panel", "method": "Pressed"}],
     "onRelease": [{"target": "Canvas/Panel", "method": "Released"}]}]})";

}  // namespace

// Takes the calls after each hook rather than at the end, which ties "Pressed" to the down hook,
// "Released" to the up hook and "OpenGame:2" to the click hook.
TEST_F(UIWidgets, ButtonPressReleaseAndClickCallNamedMethodsFromSceneData) {
    Harness h;
    h.LoadScene(Scene(kButton));
    auto* b = h.Find("Canvas/Button")->GetComponent<Button>();
    int listened = 0;
    // A listener added in code must run beside the call from scene data, not in place of it.
    b->onClick.AddListener([&] { ++listened; });
    h.Step();
    Vec2 p{150, 230};
    b->OnPointerEnter(At(p));
    b->OnPointerDown(At(p));
    EXPECT_EQ(Take(), (std::vector<std::string>{"Pressed"}));
    EXPECT_EQ(b->currentState(), SelectionState::Pressed);
    b->OnPointerUp(At(p));
    EXPECT_EQ(Take(), (std::vector<std::string>{"Released"}));
    b->OnPointerClick(At(p));
    EXPECT_EQ(Take(), (std::vector<std::string>{"OpenGame:2"}));
    EXPECT_EQ(listened, 1);
    // A press on the button itself selects it for the keyboard.
    EXPECT_EQ(EventSystem::currentSelected(), &b->gameObject());
}

// Covers the button's own flag, a CanvasGroup on an ancestor, and a disabled component.
TEST_F(UIWidgets, ButtonThatCannotBeUsedDoesNothing) {
    struct Case {
        const char* name;
        // Each setup gets the harness as a parameter because the scene it changes isn't loaded
        // until the loop reaches the case.
        std::function<void(Harness&)> setup;
    } cases[] = {
        {"not interactable",
         [](Harness& h) { h.Find("Canvas/Button")->GetComponent<Button>()->interactable = false; }},
        {"group not interactable",
         [](Harness& h) { h.Find("Canvas")->AddComponent<CanvasGroup>()->interactable = false; }},
        {"disabled", [](Harness& h) { h.Find("Canvas/Button")->GetComponent<Button>()->SetEnabled(false); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.LoadScene(Scene(kButton));
        c.setup(h);
        auto* b = h.Find("Canvas/Button")->GetComponent<Button>();
        // The hooks, Press and OnSubmit are called directly, so the button itself has to refuse;
        // nothing in event dispatch can hold the calls back. All three events must stay silent,
        // onPress and onRelease included.
        Click(b, {150, 230});
        b->Press();
        b->OnSubmit();
        EXPECT_EQ(Take(), std::vector<std::string>{});
    }
}

TEST_F(UIWidgets, ButtonColourFollowsItsState) {
    Harness h;
    h.LoadScene(
        Scene(R"({"name": "Button", "components": [)" + RectAt(100, 100, 200, 60) + R"(, {"type": "Image"},
        {"type": "Button", "colors": {"highlightedColor": "#ff0000", "pressedColor": "#00ff00",
         "disabledColor": "#0000ff80", "fadeDuration": 0.1}}]})"));
    auto* b = h.Find("Canvas/Button")->GetComponent<Button>();
    auto* img = h.Find("Canvas/Button")->GetComponent<Image>();
    h.Step();
    EXPECT_EQ(img->tint, Color::White());
    b->OnPointerEnter(At({150, 230}));
    // Going from white to red takes green from 1 to 0. After a single step some green must be
    // left, or the colour jumped.
    h.Step(1);
    EXPECT_GT(img->tint.g, 0.01f) << "fades over a tenth of a second, not at once";
    // Twice the fade time, so the fade has ended and the tint can be compared exactly.
    h.StepSeconds(0.2f);
    EXPECT_EQ(img->tint, (Color{1, 0, 0, 1}));
    b->OnPointerDown(At({150, 230}));
    h.StepSeconds(0.2f);
    EXPECT_EQ(img->tint, (Color{0, 1, 0, 1}));
    // No release was sent, so the button is still held. Being disabled has to win over the pressed
    // look.
    b->SetInteractable(false);
    h.StepSeconds(0.2f);
    EXPECT_NEAR(img->tint.b, 1, 1e-3);
    // The alpha byte 80 is 128 of 255, about 0.502, hence the tolerance.
    EXPECT_NEAR(img->tint.a, 0.5f, 0.01f);
}

// A target that can't be found and a call without a method name both fail while loading. A method
// name the receiver doesn't have gets through loading and shows up when the event fires.
TEST_F(UIWidgets, SceneDataErrorsNameTheCall) {
    Harness h;
    EXPECT_THROW(h.LoadScene(Scene(R"({"name": "B", "components": [{"type": "RectTransform"},
        {"type": "Button", "onClick": [{"target": "Canvas/Nowhere", "method": "OpenGame"}]}]})")),
                 SceneError);
    EXPECT_THROW(h.LoadScene(Scene(R"({"name": "B", "components": [{"type": "RectTransform"},
        {"type": "Button", "onClick": [{"target": "Canvas/Panel"}]}]})")),
                 SceneError);
    // A method nobody has is reported once, not on every click.
    h.LoadScene(Scene(R"({"name": "B", "components": [{"type": "RectTransform"},
        {"type": "Button", "onClick": [{"target": "Canvas/Panel", "method": "Missing"}]}]})"));
    // Starts after the load, so the one line counted below comes from the two presses.
    LogCapture log;
    auto* b = h.Find("Canvas/B")->GetComponent<Button>();
    b->Press();
    b->Press();
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Missing"));
}

// The target is written as a path inside the template, so each copy has to find its own child and
// not that of the first copy.
TEST_F(UIWidgets, CopiesOfATemplateCallTheirOwnTargets) {
    Harness h;
    h.WriteTemplate("Row", R"({"name": "Row", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Target", "components": [{"type": "RectTransform"}, {"type": "UiReceiver"}]},
        {"name": "Go", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Target", "method": "Switched", "arg": "clicked"}]}]}]})");
    h.LoadScene(Scene(R"({"name": "Holder", "components": [{"type": "RectTransform"}]})"));
    Transform* holder = &h.Find("Canvas/Holder")->transform();
    GameObject* a = GameObject::Instantiate("Row", holder);
    GameObject* b = GameObject::Instantiate("Row", holder);
    // Switched logs the object's name, so the new names show which copy was called. They also mean
    // that nothing is named "Target" by the time Press runs: the call can't depend on looking the
    // name up then.
    a->FindChild("Target")->name = "A";
    b->FindChild("Target")->name = "B";
    // Pressed in the opposite order to creation, so a mix-up between the copies would show in the
    // log.
    b->FindChild("Go")->GetComponent<Button>()->Press();
    a->FindChild("Go")->GetComponent<Button>()->Press();
    EXPECT_EQ(Take(), (std::vector<std::string>{"B:clicked", "A:clicked"}));
}

TEST_F(UIWidgets, ToggleGroupKeepsExactlyOneOn) {
    // Each toggle carries its own UiReceiver and its own Check image, so both the calls and the
    // shown mark can be followed per toggle.
    auto toggle = [](const char* name, float x, bool on) {
        return std::string(R"({"name": ")") + name + R"(", "components": [)" + RectAt(x, 100, 60, 60) +
               R"(, {"type": "Image"}, {"type": "UiReceiver"},
                 {"type": "Toggle", "isOn": )" +
               (on ? "true" : "false") + R"(, "group": "Canvas/Tabs",
                  "graphic": "Canvas/)" +
               name + R"(/Check",
                  "onValueChanged": [{"target": "Canvas/)" +
               name + R"(", "method": "Switched"}]}],
               "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})";
    };
    for (bool allowOff : {false, true}) {
        SCOPED_TRACE(allowOff ? "switch off allowed" : "one must stay on");
        g_calls.clear();
        Harness h;
        // A and C both start on, which the group has to settle by itself.
        h.LoadScene(Scene(
            std::string(R"({"name": "Tabs", "components": [{"type": "ToggleGroup", "allowSwitchOff": )") +
            (allowOff ? "true" : "false") + "}]}," + toggle("A", 0, true) + "," + toggle("B", 100, false) +
            "," + toggle("C", 200, true)));
        h.Step();
        auto T = [&](const char* n) { return h.Find(std::string("Canvas/") + n)->GetComponent<Toggle>(); };
        // Two on in the data: the first keeps it.
        EXPECT_TRUE(T("A")->isOn);
        EXPECT_FALSE(T("C")->isOn);
        // Drops any calls made while the group settled its starting state, so the next check sees
        // the click alone.
        Take();
        Click(T("B"), {130, 230});
        // The toggle losing its place reports first, then the one that was clicked.
        EXPECT_EQ(Take(), (std::vector<std::string>{"A:false", "B:true"}));
        EXPECT_TRUE(T("B")->isOn);
        EXPECT_FALSE(T("A")->isOn);
        EXPECT_TRUE(h.Find("Canvas/B/Check")->GetComponent<Image>()->enabled());
        EXPECT_FALSE(h.Find("Canvas/A/Check")->GetComponent<Image>()->enabled());
        // Clicking the one that is on again.
        Click(T("B"), {130, 230});
        // With allowSwitchOff the second click turns B off and reports it. Without it the click is
        // refused: B stays on and there is no call, since nothing changed.
        EXPECT_EQ(T("B")->isOn, !allowOff);
        EXPECT_EQ(Take(), allowOff ? std::vector<std::string>{"B:false"} : std::vector<std::string>{});
        // Code turning one on behaves like a click, without notification when asked.
        T("C")->SetIsOnWithoutNotify(true);
        // Silent for the whole group: when one must stay on, B is still on here and goes off
        // without a call as well.
        EXPECT_EQ(Take(), std::vector<std::string>{});
        EXPECT_EQ(h.Find("Canvas/Tabs")->GetComponent<ToggleGroup>()->ActiveToggle(), T("C"));
        EXPECT_FALSE(T("B")->isOn);
    }
}

namespace {
// A 400-wide slider at canvas (100, 100): its fill area spans screen x 100..500.
std::string SliderObject(const std::string& extra) {
    // The extra text is pasted before "onValueChanged" and must end with a comma. Area stretches
    // over the whole slider, so fill and handle are measured against the full 400 units.
    return R"({"name": "Slider", "components": [)" + RectAt(100, 100, 400, 40) + R"(,
        {"type": "Slider", "fillRect": "Canvas/Slider/Area/Fill", "handleRect": "Canvas/Slider/Area/Handle", )" +
           extra + R"(
         "onValueChanged": [{"target": "Canvas/Panel", "method": "SetVolume"}]}],
      "children": [{"name": "Area", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
        "children": [
          {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]},
          {"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [30, 50]}, {"type": "Image"}]}]}]})";
}
}  // namespace

// Value comes from (x - 100) / 400 scaled to the range. For whole numbers, x 213 gives 2.825,
// rounded to 3, and x 391 gives 7.275, rounded to 7. Right to left mirrors the share, so x 200
// gives 0.75. The last case uses points outside x 100 to 500, which stop at the two ends.
TEST_F(UIWidgets, SliderFollowsTheDragAndShowsItsValue) {
    struct Case {
        const char* name;
        std::string fields;
        Vec2 down, drag;
        float afterDown, afterDrag;
    } cases[] = {
        {"left to right", R"("minValue": 0, "maxValue": 1,)", {200, 240}, {400, 250}, 0.25f, 0.75f},
        {"right to left",
         R"("minValue": 0, "maxValue": 1, "direction": "RightToLeft",)",
         {200, 240},
         {400, 250},
         0.75f,
         0.25f},
        {"whole numbers",
         R"("minValue": 0, "maxValue": 10, "wholeNumbers": true,)",
         {213, 240},
         {391, 240},
         3,
         7},
        {"past the ends", R"("minValue": -1, "maxValue": 1,)", {50, 240}, {900, 240}, -1, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        Harness h;
        h.LoadScene(Scene(SliderObject(c.fields)));
        h.Step();
        auto* s = h.Find("Canvas/Slider")->GetComponent<Slider>();
        s->OnPointerDown(At(c.down));
        EXPECT_FLOAT_EQ(s->value, c.afterDown);
        s->OnDrag(At(c.drag));
        EXPECT_FLOAT_EQ(s->value, c.afterDrag);
        s->OnPointerUp(At(c.drag));
        // The handle sits at the value and the fill reaches it.
        float t = s->normalizedValue();
        bool rev = s->direction == SliderDirection::RightToLeft;
        auto* handle = h.Find("Canvas/Slider/Area/Handle")->GetComponent<RectTransform>();
        Rect hr = handle->ScreenRect();
        EXPECT_NEAR(hr.x + hr.w / 2, 100 + 400 * (rev ? 1 - t : t), 0.5f);
        Rect fr = h.Find("Canvas/Slider/Area/Fill")->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR(fr.w, 400 * t, 0.5f);
        // One call for the press and one for the drag. The release happens where the drag ended
        // and must not report again.
        EXPECT_EQ(Take().size(), 2u) << "one change per step";
    }
}

TEST_F(UIWidgets, SliderPassesItsValueAndGrabsTheHandleWhereTouched) {
    Harness h;
    h.LoadScene(Scene(SliderObject(R"("value": 0.5,)")));
    h.Step();
    auto* s = h.Find("Canvas/Slider")->GetComponent<Slider>();
    // The handle's centre is at x 300; grabbing it 10 px right of centre does not make it jump.
    s->OnPointerDown(At({310, 240}));
    // The handle is 30 wide, so it covers x 285 to 315 and the press at 310 lands on it. Read as a
    // plain position, 310 would have given 0.525.
    EXPECT_EQ(s->value, 0.5f);
    s->OnDrag(At({350, 240}));
    // The 10 px between finger and centre are kept during the drag: x 350 puts the centre at 340,
    // and 240 / 400 is 0.6.
    EXPECT_NEAR(s->value, 0.6f, 1e-5);
    EXPECT_EQ(Take(), (std::vector<std::string>{"SetVolume:60"}));
    // The keyboard moves it in tenths of its range.
    EventSystem::SetSelected(&s->gameObject());
    // On a selected slider that runs left to right, a left move changes the value by a tenth of
    // the range instead of passing the focus on.
    EventSystem::Navigate(MoveDirection::Left);
    EXPECT_NEAR(s->value, 0.5f, 1e-5);
    s->SetValueWithoutNotify(0.9f);
    // Neither the grab nor SetValueWithoutNotify may show up here; a stray "SetVolume:90" would
    // mean the silent setter reported.
    EXPECT_EQ(Take(), (std::vector<std::string>{"SetVolume:50"}));
}

namespace {
// Ends in the middle of the Behind object, with its components list open. Whoever appends to it
// must add at least one component and then close the list and the object.
const char* kDropdown = R"({"name": "Quality", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 200], "sizeDelta": [240, 50]},
    {"type": "Image"},
    {"type": "Dropdown", "options": ["Low", "Medium", "High"], "value": 1, "captionText": "Canvas/Quality/Caption",
     "itemHeight": 40, "onValueChanged": [{"target": "Canvas/Panel", "method": "Chose"}]}],
   "children": [{"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
  {"name": "Behind", "components": [)";
}

// Cover fills a canvas with a higher sortingOrder and is almost invisible but can still be hit.
// Finding an option at the tested point therefore proves that the open list comes before that
// canvas.
TEST_F(UIWidgets, DropdownListOpensOverEverythingAndPicksAnOption) {
    Harness h;
    // A full-screen button on a later canvas would normally be on top.
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [640, 360]}, {"type": "RectTransform"}],
       "children": [{"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "UiReceiver"}]}, )" +
                std::string(kDropdown) + R"({"type": "RectTransform"}]}]},
      {"name": "Top", "components": [{"type": "Canvas", "referenceResolution": [640, 360], "sortingOrder": 5}, {"type": "RectTransform"}],
       "children": [{"name": "Cover", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                     {"type": "Image", "color": "#00000001"}]}]}]})");
    h.Step();
    auto* d = h.Find("Canvas/Quality")->GetComponent<Dropdown>();
    auto* caption = h.Find("Canvas/Quality/Caption")->GetComponent<Text>();
    EXPECT_EQ(caption->text, "Medium");
    d->Show();
    ASSERT_TRUE(d->IsExpanded());
    // The list opens below the caption: option 2 ("High") is the third row under canvas y 200.
    float rowY = 360 - (200 - 6 - 10 - 40 * 2.5f);
    GameObject* hit = RaycastUI({200, rowY});
    ASSERT_NE(hit, nullptr);
    EXPECT_NE(hit->name.find("High"), std::string::npos) << hit->Path();
    // Goes through Selectable, since the test doesn't need to know the exact type of an option
    // row.
    Click(hit->GetComponent<Selectable>(), {200, rowY});
    EXPECT_EQ(d->value, 2);
    EXPECT_EQ(caption->text, "High");
    EXPECT_EQ(Take(), (std::vector<std::string>{"Chose:2"}));
    EXPECT_FALSE(d->IsExpanded());
    // The same point hits Cover again with no step in between, so a closed list must stop catching
    // the pointer at once.
    EXPECT_EQ(RaycastUI({200, rowY})->name, "Cover");

    // A press outside the list closes it without a change.
    d->Show();
    h.Step();
    GameObject* outside = RaycastUI({600, 20});
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->name, "Blocker");
    // Takes the last component on Blocker as the one that handles the click. Adding another
    // component after it would make this line call the wrong one.
    outside->components().back()->OnPointerClick(At({600, 20}));
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->value, 2);
    h.Step();

    // Keyboard: open with submit, move up, choose.
    EventSystem::SetSelected(&d->gameObject());
    // Opening by submit puts the focus on the current option, "High". One move up reaches
    // "Medium", and the second submit picks it.
    EventSystem::Submit();
    ASSERT_TRUE(d->IsExpanded());
    EventSystem::Navigate(MoveDirection::Up);
    EventSystem::Submit();
    EXPECT_EQ(d->value, 1);
    EXPECT_EQ(EventSystem::currentSelected(), &d->gameObject()) << "focus returns to the caption";
    // Also shows that closing through the blocker reported nothing, as this is the first Take
    // since then.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Chose:1"}));
}

TEST_F(UIWidgets, DropdownValueStaysInsideItsOptions) {
    Harness h;
    h.LoadScene(Scene(std::string(kDropdown) + R"({"type": "RectTransform"}]})"));
    auto* d = h.Find("Canvas/Quality")->GetComponent<Dropdown>();
    h.Step();
    // With three options the valid range is 0 to 2, so 99 becomes 2 and -4 becomes 0.
    for (auto [in, out] : {std::pair{99, 2}, {-4, 0}, {1, 1}}) {
        d->SetValue(in);
        EXPECT_EQ(d->value, out);
    }
    // With no options there is no valid index. The value falls back to 0 and the caption is
    // emptied, so no text of a removed option stays on screen.
    d->SetOptions({});
    EXPECT_EQ(d->value, 0);
    EXPECT_EQ(h.Find("Canvas/Quality/Caption")->GetComponent<Text>()->text, "");
    d->Show();
    EXPECT_FALSE(d->IsExpanded()) << "nothing to choose from";
}

namespace {
// A 300-tall viewport at canvas y 30 holding a 1000-tall content anchored to its top.
std::string ScrollScene(const char* movement) {
    // The content can travel 1000 - 300 = 700 units. Inertia is off, so the position follows from
    // the input alone, and a scroll step is worth 100 units. The movement type is the one thing
    // the tests vary.
    return Scene(std::string(R"({"name": "Scroll", "components": [)") + RectAt(100, 30, 300, 300) +
                 R"(, {"type": "Image"},
        {"type": "ScrollRect", "content": "Canvas/Scroll/Content", "movementType": ")" +
                 movement + R"(", "inertia": false,
         "scrollSensitivity": 100, "verticalScrollbar": "Canvas/Bar"}],
      "children": [{"name": "Content", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 1000]},
        {"type": "Image"}]}]},
      {"name": "Bar", "components": [)" +
                 RectAt(410, 30, 20, 300) + R"(, {"type": "Scrollbar", "handleRect": "Canvas/Bar/Handle"}],
       "children": [{"name": "Handle", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                     {"type": "Image"}]}]})");
}
}  // namespace

// Position y counts how far the content has been pushed up: 0 shows its top and 700 its end. The
// normalised position runs the other way, 1 at the top and 0 at the bottom.
TEST_F(UIWidgets, ScrollViewStaysWithinItsContent) {
    Harness h;
    h.LoadScene(ScrollScene("Clamped"));
    h.Step();
    auto* sr = h.Find("Canvas/Scroll")->GetComponent<ScrollRect>();
    auto* content = h.Find("Canvas/Scroll/Content")->GetComponent<RectTransform>();
    auto* bar = h.Find("Canvas/Bar")->GetComponent<Scrollbar>();
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 1) << "starts at the top";
    // The handle's share of the bar is the visible part of the content, 300 / 1000.
    EXPECT_NEAR(bar->size, 0.3f, 1e-4);
    sr->Scroll(-3);  // down by 300
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 300);
    // Ten steps from 300 would reach 1300, so the clamp has to cut it to 700.
    sr->Scroll(-10);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 700) << "clamped at the bottom";
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 0);
    EXPECT_FLOAT_EQ(bar->value, 0);
    sr->Scroll(20);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0) << "clamped at the top";
    // A drag moves the content with the finger, and stops at the ends.
    sr->OnPointerDown(At({200, 200}));
    sr->OnDrag(At({200, 150}));  // finger up 50 px: content up 50
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 50);
    // Still the same drag, now 200 px below where it began. Unclamped it would put the content at
    // -200.
    sr->OnDrag(At({200, 400}));
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
    sr->OnPointerUp(At({200, 400}));
    // The scrollbar drives the view.
    bar->SetValue(0.5f);
    EXPECT_NEAR(content->anchoredPosition.y, 350, 0.01f);
    // Only what lies inside the viewport can be hit.
    EXPECT_EQ(RaycastUI({200, 360 - 340}), nullptr);
}

TEST_F(UIWidgets, ElasticScrollViewSpringsBackAfterAnOverDrag) {
    Harness h;
    h.LoadScene(ScrollScene("Elastic"));
    h.Step();
    auto* sr = h.Find("Canvas/Scroll")->GetComponent<ScrollRect>();
    auto* content = h.Find("Canvas/Scroll/Content")->GetComponent<RectTransform>();
    sr->OnPointerDown(At({200, 200}));
    sr->OnDrag(At({200, 300}));  // pull down 100 px past the top
    // Kept as a range, not an exact number, so the strength of the pull can be tuned without
    // touching the test.
    float pulled = content->anchoredPosition.y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -100) << "an over-drag moves less than the finger";
    sr->OnPointerUp(At({200, 300}));
    // The way back happens over frames after the release, so the test needs to let time pass
    // before it looks.
    h.StepSeconds(1);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f);
}

TEST_F(UIWidgets, ScrollWheelScrollsTheViewUnderThePointer) {
    Harness h;
    h.LoadScene(ScrollScene("Clamped"));
    h.Step();
    auto* content = h.Find("Canvas/Scroll/Content")->GetComponent<RectTransform>();
    // Pointer and wheel go in before the same step, so the move has to take effect first for the
    // wheel to reach the view under the new position.
    auto wheel = [&](Vec2 at, float steps) {
        h.PointerMove(at);
        InputEvent e;
        e.type = InputEvent::Type::Scroll;
        e.scroll = steps;
        Input::Inject(e);
        h.Step();
    };
    wheel({200, 200}, -2);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 200);
    // The view ends at x 400, so the content has to stay at the 200 units of the first turn.
    wheel({600, 200}, -2);  // outside the view
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 200);
}

// The press lands on the button, which has to hand the drag on to the scroll view around it.
// Without that, a list filled with buttons couldn't be scrolled by touch.
TEST_F(UIWidgets, ButtonsInsideAScrollViewScrollItWhenDragged) {
    Harness h;
    h.LoadScene(Scene(
        std::string(R"({"name": "Scroll", "components": [)") + RectAt(100, 30, 300, 300) +
        R"(, {"type": "Image"}, {"type": "ScrollRect", "content": "Canvas/Scroll/Content", "movementType": "Clamped", "inertia": false}],
      "children": [{"name": "Content", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 1000]}],
        "children": [{"name": "Row", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 100]},
          {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Canvas/Panel", "method": "Pressed"}]}]}]}]})"));
    h.Step();
    auto* b = h.Find("Canvas/Scroll/Content/Row")->GetComponent<Button>();
    auto* content = h.Find("Canvas/Scroll/Content")->GetComponent<RectTransform>();
    b->OnPointerDown(At({200, 80}));
    // The finger goes up from 80 to 20, which pushes the content up by 60. Position and delta have
    // to agree, as a real drag event would carry both.
    b->OnDrag(At({200, 20}, {0, -60}));
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 60);
    b->OnPointerUp(At({200, 20}));
    // The click hook is called even after the drag, so the button has to remember that this press
    // became a scroll and ignore it.
    b->OnPointerClick(At({200, 20}));
    EXPECT_EQ(Take(), std::vector<std::string>{}) << "a scroll is not a click";
}

TEST_F(UIWidgets, KeyboardMovesFocusToTheNearestWidgetAndSubmits) {
    Harness h;
    // The nav text is pasted before "onClick", so it must end with a comma when it isn't empty.
    auto btn = [](const char* name, float x, float y, const std::string& nav = "") {
        return std::string(R"({"name": ")") + name + R"(", "components": [)" + RectAt(x, y, 100, 40) +
               R"(, {"type": "Image"}, {"type": "Button", )" + nav +
               R"("onClick": [{"target": "Canvas/Panel", "method": "OpenGame", "arg": ")" + name +
               R"("}]}]})";
    };
    //   A   B
    //   C
    //       D (explicit: up goes to A)
    h.LoadScene(
        Scene(btn("A", 100, 300) + "," + btn("B", 300, 290) + "," + btn("C", 110, 200) + "," +
              btn("D", 300, 100, R"("navigation": {"mode": "Explicit", "selectOnUp": "Canvas/A"},)")));
    h.Step();
    auto* a = h.Find("Canvas/A");
    EventSystem::SetSelected(a);
    // Each move starts from where the last one ended. B stands straight above D, so the step from
    // D to A can come only from selectOnUp. The last entry has nothing above A, and the focus must
    // stay there rather than get lost.
    struct Move {
        KeyCode key;
        const char* expect;
    } moves[] = {{SDLK_RIGHT, "B"}, {SDLK_LEFT, "A"}, {SDLK_DOWN, "C"},
                 {SDLK_DOWN, "D"},  {SDLK_UP, "A"},   {SDLK_UP, "A"}};
    for (auto& m : moves) {
        h.KeyDown(m.key);
        h.Step();
        h.KeyUp(m.key);
        h.Step();
        // Stops here if the focus was lost, as the next line would read through a null pointer.
        ASSERT_NE(EventSystem::currentSelected(), nullptr);
        EXPECT_EQ(EventSystem::currentSelected()->name, m.expect);
    }
    h.KeyDown(SDLK_RETURN);
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"OpenGame:A"}));
    // No pointer is involved, so the state has to come from the submit itself and last beyond the
    // frame that handled the key.
    EXPECT_EQ(a->GetComponent<Button>()->currentState(), SelectionState::Pressed)
        << "a submit flashes the pressed look";
    // A widget that cannot be used is skipped.
    h.Find("Canvas/C")->GetComponent<Button>()->interactable = false;
    // The focus is on A. C, the nearest below, can't be used now, so the search has to go on to D.
    h.KeyDown(SDLK_DOWN);
    h.Step();
    EXPECT_EQ(EventSystem::currentSelected()->name, "D");
}
