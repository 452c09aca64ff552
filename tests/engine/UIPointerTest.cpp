// Widgets operated through injected pointer input, as a player (or the bot) would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Registry.h"
#include "engine/UIWidgets.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// Filled by UiPointerLog and read by the tests. It outlives any one scene, so entries left from an
// earlier test or loop pass would mix with new ones unless something empties it.
std::vector<std::string> g_log;

class UiPointerLog : public Behaviour {
  public:
    // Scene data calls Note by this string, so renaming it here means renaming it in the "method"
    // entries of the JSON below.
    static void Describe(Fields<UiPointerLog>& f) { f.Method("Note", &UiPointerLog::Note); }
    // An event with no "arg" in the scene passes its own value, which arrives here as text: the
    // slider test reads "13", the dropdown test "1".
    void Note(std::string what) { g_log.push_back(what); }
    // Puts the object's name in front, so that a hit on the Crate reads "Crate.down" and can't be
    // taken for text logged through Note.
    void OnPointerDown(const PointerEventData&) override { g_log.push_back(gameObject().name + ".down"); }
    void OnPointerUp(const PointerEventData&) override { g_log.push_back(gameObject().name + ".up"); }
};
CLAIMDESK_COMPONENT(UiPointerLog);

std::vector<std::string> Take() {
    // Hands over the entries and leaves the log empty, so two checks in a row see separate
    // stretches of events.
    return std::exchange(g_log, {});
}

// Canvas units are screen pixels (640x360 reference on a 640x360 screen), y up from the bottom.
std::string RectAt(float x, float y, float w, float h) {
    // With anchors and pivot at 0, x and y place the lower left corner relative to the parent's
    // lower left corner. RectAt(100, 100, 200, 80) on the canvas covers screen x 100 to 300 and,
    // since screen y is 360 minus canvas y, screen y 180 to 260.
    return R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [)" +
           std::to_string(x) + "," + std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(w) + "," +
           std::to_string(h) + "]}";
}

std::string Scene(const std::string& ui, const std::string& world = "") {
    // The world text is pasted in front of the Canvas object, so when it isn't empty it must end
    // with a comma. The ui text closes the children list and must not.
    return R"({"name": "T", "objects": [
      {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Log", "components": [{"type": "UiPointerLog"}]},)" +
           world + R"(
      {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [640, 360]}, {"type": "RectTransform"}],
       "children": [)" +
           ui + "]}]}";
}

// Steps after each event, so move, press, drag and release are handled in separate frames. When
// both points are equal the second move changes nothing and the gesture stays a plain tap.
void Tap(Harness& h, Vec2 at, Vec2 releaseAt) {
    h.PointerMove(at);
    h.Step();
    h.PointerDown(at);
    h.Step();
    h.PointerMove(releaseAt);
    h.Step();
    h.PointerUp(releaseAt);
    h.Step();
}

class UIPointer : public ::testing::Test {
  protected:
    void SetUp() override { g_log.clear(); }
};

// The icon is a child with an Image of its own but no handler. It covers screen x 110 to 150 and y
// 210 to 250, so a press at (125, 245) lands on the icon and has to find its way to the button
// above it in the tree.
const std::string kButton = R"({"name": "Play", "components": [)" + RectAt(100, 100, 200, 80) +
                            R"(, {"type": "Image"},
    {"type": "Button", "onClick": [{"target": "Log", "method": "Note", "arg": "click"}],
     "onPress": [{"target": "Log", "method": "Note", "arg": "press"}],
     "onRelease": [{"target": "Log", "method": "Note", "arg": "release"}]}],
   "children": [{"name": "Icon", "components": [)" +
                            RectAt(10, 10, 40, 40) + R"(, {"type": "Image"}]}]})";

}  // namespace

// A click needs both press and release on the button. Letting go at (500, 50) still gives
// "release", so a pressed button is never left hanging, but no "click"; a press that began
// elsewhere gives the button nothing, even when it is let go on the face.
TEST_F(UIPointer, ButtonClicksWhenReleasedOverItself) {
    struct Case {
        const char* name;
        Vec2 press, release;
        std::vector<std::string> log;
    } cases[] = {
        {"on the face", {200, 220}, {210, 225}, {"press", "release", "click"}},
        {"on its icon", {125, 245}, {125, 245}, {"press", "release", "click"}},
        {"released off it", {200, 220}, {500, 50}, {"press", "release"}},
        {"pressed off it", {500, 50}, {200, 220}, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, not for each case, so the loop has to empty the log
        // itself.
        g_log.clear();
        Harness h;
        h.LoadScene(Scene(kButton));
        Tap(h, c.press, c.release);
        EXPECT_EQ(Take(), c.log);
    }
}

// The Crate logs its own down and up, which shows whether the press got past the UI. Panel covers
// screen x 0 to 320; Faded covers x 320 to 640 and y 180 to 360.
TEST_F(UIPointer, UiInFrontHidesTheWorldObjectBehindIt) {
    Harness h;
    // A world box filling the screen, with a panel over its left half.
    h.LoadScene(Scene(
        R"({"name": "Panel", "components": [)" + RectAt(0, 0, 320, 360) + R"(, {"type": "Image"}]},
                         {"name": "Group", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                           {"type": "CanvasGroup", "blocksRaycasts": false}],
                          "children": [{"name": "Faded", "components": [)" +
            RectAt(320, 0, 320, 180) + R"(, {"type": "Image"}]}]})",
        R"({"name": "Crate", "components": [{"type": "BoxCollider2D", "size": [40, 40]}, {"type": "UiPointerLog"}]},)"));
    h.Step();
    Tap(h, {100, 100}, {100, 100});
    EXPECT_EQ(Take(), std::vector<std::string>{}) << "the panel catches the press";
    // Right of Panel and above Faded, so no UI lies at this point and the box takes the press.
    Tap(h, {500, 100}, {500, 100});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Crate.down", "Crate.up"}));
    // This point is on Faded's Image. The blocksRaycasts flag sits on its parent Group, so the
    // test also shows that the setting reaches children.
    Tap(h, {500, 300}, {500, 300});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Crate.down", "Crate.up"}))
        << "a group that lets the pointer through";
}

// The slider spans x 100 to 500 for values 0 to 100, so one pixel is a quarter of a unit and the
// results depend on rounding.
TEST_F(UIPointer, SliderFollowsAnInjectedDrag) {
    Harness h;
    h.LoadScene(Scene(R"({"name": "Volume", "components": [)" + RectAt(100, 100, 400, 40) +
                      R"(, {"type": "Image"}, {"type": "Slider", "maxValue": 100, "wholeNumbers": true,
                        "onValueChanged": [{"target": "Log", "method": "Note"}]}]})"));
    auto* s = h.Find("Canvas/Volume")->GetComponent<Slider>();
    h.PointerMove({150, 240});
    h.PointerDown({150, 240});
    h.Step();
    EXPECT_EQ(s->value, 13);  // 50 of 400 px, rounded
    // 250 gives 150/400, or 37.5, rounded to 38; 350 gives 62.5, rounded to 63; 700 lies past the
    // right end and is held at 100.
    for (float x : {250.0f, 350.0f, 700.0f}) {
        h.PointerMove({x, 250});
        h.Step();
    }
    EXPECT_EQ(s->value, 100) << "dragged past the end, still held";
    // Move and release go in before the same step. If the release position counted, x 300 would
    // set the value to 50.
    h.PointerMove({300, 400});
    h.PointerUp({300, 400});
    h.Step();
    EXPECT_EQ(s->value, 100) << "the release does not move it";
    // One entry for the press and one for each of the three moves; the release adds none.
    EXPECT_EQ(Take(), (std::vector<std::string>{"13", "38", "63", "100"}));
}

TEST_F(UIPointer, DraggingAListOfButtonsScrollsWithoutClicking) {
    Harness h;
    std::string rows;
    // Row i hangs 100 * i below the top of the content, so six rows fill its 600 units. Before
    // scrolling, row i covers screen y from 30 + 100 * i to 130 + 100 * i.
    for (int i = 0; i < 6; ++i)
        rows += std::string(i ? "," : "") + R"({"name": "Row )" + std::to_string(i) + R"(", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, )" +
                std::to_string(-100 * i) + R"(], "sizeDelta": [0, 100]},
            {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Log", "method": "Note", "arg": "row )" +
                std::to_string(i) + R"("}]}]})";
    // Clamped movement without inertia makes the content stop exactly where the finger does, which
    // the exact comparison below relies on.
    h.LoadScene(Scene(
        R"({"name": "List", "components": [)" + RectAt(100, 30, 300, 300) +
        R"(, {"type": "Image"}, {"type": "ScrollRect", "content": "Canvas/List/Content", "movementType": "Clamped", "inertia": false}],
      "children": [{"name": "Content", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 600]}],
        "children": [)" +
        rows + "]}]}"));
    auto* content = h.Find("Canvas/List/Content")->GetComponent<RectTransform>();
    h.Step();
    // Press on row 2 and pull up by 150 px.
    h.PointerMove({200, 280});
    h.PointerDown({200, 280});
    h.Step();
    // Three moves of 50 px each, 150 in all. The content can travel 600 - 300 = 300, so the clamp
    // isn't reached.
    for (float y : {230.0f, 180.0f, 130.0f}) {
        h.PointerMove({200, y});
        h.Step();
    }
    h.PointerUp({200, 130});
    h.Step();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 150);
    EXPECT_EQ(Take(), std::vector<std::string>{});
    // A tap without moving still clicks the row under the finger (row 3 after the scroll).
    Tap(h, {200, 200}, {200, 200});
    // Screen y 200 is 170 below the top of the view; with 150 scrolled away that is 320 into the
    // content, inside row 3.
    EXPECT_EQ(Take(), (std::vector<std::string>{"row 3"}));
}

TEST_F(UIPointer, DropdownOpensOnATapAndATapPicksTheOption) {
    Harness h;
    h.LoadScene(
        Scene(R"({"name": "Mode", "components": [)" + RectAt(100, 250, 200, 50) +
              R"(, {"type": "Image"}, {"type": "Dropdown", "options": ["Fixed", "Free"], "itemHeight": 40,
                        "onValueChanged": [{"target": "Log", "method": "Note"}]}]},)" +
              kButton));
    auto* d = h.Find("Canvas/Mode")->GetComponent<Dropdown>();
    Tap(h, {200, 85}, {200, 85});
    ASSERT_TRUE(d->IsExpanded());
    // The list covers the button below it: option "Free" lies over the button's face.
    float freeY = 360 - (250 - 6 - 10 - 40 * 1.5f);
    // freeY starts at the dropdown's bottom edge, canvas y 250, and goes down 16 units and then
    // one and a half rows of 40, to the middle of the second row: canvas y 174, screen y 186. The
    // button reaches up to canvas y 180, so both lie under this point.
    Tap(h, {200, freeY}, {200, freeY});
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->value, 1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"1"})) << "the button under the list got nothing";
}

TEST_F(UIPointer, TextFieldTakesTypingUntilEnterOrEscape) {
    Harness h;
    // The extra text goes in front of "onEndEdit", so it must end with a comma. The fields lie at
    // screen y 60 to 110 (Phone) and 160 to 210 (Name), which is where the taps below aim.
    auto field = [](const char* name, float y, const char* extra) {
        return std::string(R"({"name": ")") + name + R"(", "components": [)" + RectAt(100, y, 300, 50) +
               R"(, {"type": "Image"}, {"type": "InputField", "textComponent": "Canvas/)" + name +
               R"(/Label", )" + extra +
               R"( "onEndEdit": [{"target": "Log", "method": "Note"}]}],
                 "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})";
    };
    h.LoadScene(Scene(field("Phone", 250, R"("contentType": "IntegerNumber", "characterLimit": 4,)") + "," +
                      field("Name", 150, R"("text": "失物",)")));
    auto* phone = h.Find("Canvas/Phone")->GetComponent<InputField>();
    auto* name = h.Find("Canvas/Name")->GetComponent<InputField>();
    auto type = [&](const std::string& t) {
        Input::Inject(InputEvent::MakeText(t));
        h.Step();
    };
    auto key = [&](KeyCode k) {
        h.KeyDown(k);
        h.Step();
        h.KeyUp(k);
        h.Step();
    };
    Tap(h, {200, 85}, {200, 85});
    ASSERT_TRUE(phone->isFocused());
    EXPECT_TRUE(InputField::AnyFocused());
    // The letter and the dash are dropped, leaving "123"; of "45" only the 4 still fits the limit.
    type("12a3-");
    type("45");
    EXPECT_EQ(phone->text, "1234") << "digits only, four at most";
    key(SDLK_BACKSPACE);
    EXPECT_EQ(phone->text, "123");
    key(SDLK_DOWN);
    EXPECT_EQ(EventSystem::currentSelected(), &phone->gameObject())
        << "arrows do not move focus while typing";
    key(SDLK_RETURN);
    EXPECT_FALSE(phone->isFocused());
    EXPECT_EQ(Take(), (std::vector<std::string>{"123"}));

    // Escape gives back the text from before; backspace removes a whole character.
    Tap(h, {200, 185}, {200, 185});
    ASSERT_TRUE(name->isFocused());
    // Each of these characters takes several bytes in UTF-8, so cutting a single byte would leave
    // broken text.
    key(SDLK_BACKSPACE);
    EXPECT_EQ(name->text, "失");
    key(SDLK_ESCAPE);
    EXPECT_EQ(name->text, "失物");
    EXPECT_FALSE(name->isFocused());
    // A press elsewhere ends the typing too.
    Tap(h, {200, 185}, {200, 185});
    type("!");
    Tap(h, {600, 20}, {600, 20});
    EXPECT_FALSE(name->isFocused());
    EXPECT_EQ(h.Find("Canvas/Name/Label")->GetComponent<Text>()->text, "失物!");
    // Escape ends the edit too and reports the restored text, which is the first entry; the press
    // on empty canvas reports the second.
    EXPECT_EQ(Take(), (std::vector<std::string>{"失物", "失物!"}));
}

TEST_F(UIPointer, WidgetDemoSceneLoadsAndItsSliderShowsItsValue) {
    Harness h(1280, 720);
    std::ifstream f(std::string(CLAIMDESK_ASSET_DIR) + "/scenes/WidgetsDemo.json");
    std::stringstream ss;
    ss << f.rdbuf();
    // A file that can't be opened gives an empty string and no exception, so this stops the test
    // before the scene loader gets it.
    ASSERT_FALSE(ss.str().empty());
    h.LoadScene(ss.str(), "WidgetsDemo");
    h.Step();
    auto* slider = h.Find("Canvas/Settings/Body/Master/Slider")->GetComponent<Slider>();
    auto* value = h.Find("Canvas/Settings/Body/Master/Value")->GetComponent<Text>();
    Rect r = slider->GetComponent<RectTransform>()->ScreenRect();
    // Taken from the laid-out rectangle, a tenth of the way along, so the test doesn't depend on
    // where the demo scene puts the slider.
    Vec2 at{r.x + r.w * 0.1f, r.y + r.h / 2};
    h.PointerMove(at);
    h.PointerDown(at);
    h.Step();
    h.PointerUp(at);
    h.Step();
    EXPECT_LT(slider->value, 20);
    EXPECT_EQ(value->text, std::to_string(static_cast<int>(slider->value)));
    EXPECT_EQ(EventSystem::currentSelected(), &slider->gameObject());
}
