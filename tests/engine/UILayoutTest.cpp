// Layout groups and fitters: lists that size themselves from their texts.
#include <gtest/gtest.h>

#include "engine/UILayout.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// The canvas has the default screen's size in its reference resolution, so the expected numbers
// below are plain canvas units. Objects are found under the path "C/".
std::string CanvasScene(const std::string& children) {
    return R"({"name": "T", "objects": [{"name": "C", "components": [{"type": "Canvas", "referenceResolution": [640, 360]}, {"type": "RectTransform"}],
      "children": [)" +
           children + "]}]}";
}

// The path must lead to an object that Find can see; neither lookup is checked for null.
RectTransform* RT(Harness& h, const std::string& path) {
    return h.Find(path)->GetComponent<RectTransform>();
}

// Canvas-unit rectangle of an object (origin bottom-left).
Rect R(Harness& h, const std::string& path) {
    // Gives the rectangle as it stands now, so a layout change must be followed by a Step or a
    // forced rebuild before it is read.
    return RT(h, path)->rect();
}

}  // namespace

TEST(UILayout, VerticalListSizesItselfFromItsTexts) {
    Harness h;
    h.LoadScene(CanvasScene(R"({"name": "List", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [20, -20], "sizeDelta": [300, 10]},
        {"type": "VerticalLayoutGroup", "padding": {"left": 10, "right": 10, "top": 12, "bottom": 8}, "spacing": 6,
         "childForceExpandWidth": true},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
      "children": [
        {"name": "A", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Short", "fontSize": 24}]},
        {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Text", "fontSize": 24,
          "text": "A much longer line of text that cannot fit in the width of the list and wraps onto more lines"}]},
        {"name": "Fixed", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": 40}]},
        {"name": "Free", "components": [{"type": "RectTransform", "anchoredPosition": [5, 5], "sizeDelta": [7, 7]},
          {"type": "LayoutElement", "ignoreLayout": true}]}]})"));
    // Rebuilds without running a frame, so the sizes below come from this call alone.
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(h, "C/List"));
    auto* a = h.Find("C/List/A")->GetComponent<Text>();
    auto* b = h.Find("C/List/B")->GetComponent<Text>();
    // The inner width is 300 less 10 of padding on each side, and a text's height depends on the
    // width it wraps at.
    float ha = a->PreferredSizeAt(280).y, hb = b->PreferredSizeAt(280).y;
    ASSERT_GT(ha, 10);
    EXPECT_GT(hb, 2 * ha) << "the long text wraps at the list's inner width";
    Rect list = R(h, "C/List");
    // Top padding, three rows with two gaps of 6, then bottom padding: 72 plus the two text
    // heights. Free ignores the layout and adds neither a row nor a gap. The height of 10 from the
    // scene must be gone.
    EXPECT_NEAR(list.h, 12 + ha + 6 + hb + 6 + 40 + 8, 0.01f);
    EXPECT_NEAR(list.y + list.h, 360 - 20, 0.01f) << "grows downwards from its top-left pivot";
    // Canvas y grows upwards, so the rows are measured down from the list's upper edge.
    float top = list.y + list.h;
    struct Row {
        const char* path;
        float offset, height;
    } rows[] = {
        {"C/List/A", 12, ha}, {"C/List/B", 12 + ha + 6, hb}, {"C/List/Fixed", 12 + ha + 6 + hb + 6, 40}};
    for (auto& r : rows) {
        SCOPED_TRACE(r.path);
        Rect c = R(h, r.path);
        EXPECT_NEAR(c.x, list.x + 10, 0.01f);
        // Fixed asks for no width at all, yet it gets the full 280, because the group forces its
        // children to expand.
        EXPECT_NEAR(c.w, 280, 0.01f);
        EXPECT_NEAR(c.y + c.h, top - r.offset, 0.01f);
        EXPECT_NEAR(c.h, r.height, 0.01f);
    }
    EXPECT_EQ(RT(h, "C/List/Free")->sizeDelta, (Vec2{7, 7})) << "left where it is";

    // A new row is laid out at once by the rebuild call, and every frame after.
    GameObject* extra = GameObject::Instantiate(h.Find("C/List/Fixed"), &h.Find("C/List")->transform());
    (void)extra;
    // The call is made on a row, not on the list, so it must find its way up to the group that
    // lays the row out.
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(h, "C/List/Fixed"));
    EXPECT_NEAR(R(h, "C/List").h, list.h + 6 + 40, 0.01f);
    h.Find("C/List/A")->SetActive(false);
    h.Step();
    // Here list is still the copy taken before the new row. A leaves with its height and one gap,
    // the new row brings 40 and one gap, so the height changes by 40 - ha.
    EXPECT_NEAR(R(h, "C/List").h, list.h - ha - 6 + 6 + 40, 0.01f);
}

TEST(UILayout, HorizontalRowSharesSpareRoomByFlexibleWeight) {
    Harness h;
    h.LoadScene(CanvasScene(R"({"name": "Row", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 0], "sizeDelta": [600, 100]},
        {"type": "HorizontalLayoutGroup", "spacing": 10, "padding": {"left": 20, "right": 20, "top": 10, "bottom": 10},
         "childAlignment": "MiddleCenter"}],
      "children": [
        {"name": "A", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredWidth": 100, "preferredHeight": 30, "flexibleWidth": 1}]},
        {"name": "B", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredWidth": 100, "preferredHeight": 50, "flexibleWidth": 2}]},
        {"name": "C", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredWidth": 80, "flexibleHeight": 1}]}]})"));
    h.Step();
    // Room: 600 - 40 padding - 20 spacing = 540; preferred 280; 260 spare split 1:2.
    Rect a = R(h, "C/Row/A"), b = R(h, "C/Row/B"), c = R(h, "C/Row/C");
    // A has weight 1 of 3 and gets 86.67 extra, B gets 173.33, and C, which has no flexible width,
    // gets none. Together the widths fill the 540 exactly.
    EXPECT_NEAR(a.w, 100 + 260 / 3.0f, 0.01f);
    EXPECT_NEAR(b.w, 100 + 520 / 3.0f, 0.01f);
    EXPECT_NEAR(c.w, 80, 0.01f);
    EXPECT_NEAR(a.x, 20, 0.01f);
    EXPECT_NEAR(b.x, a.x + a.w + 10, 0.01f);
    EXPECT_NEAR(c.x + c.w, 580, 0.01f);
    // Heights: preferred, centred in the 80 inside the padding; a flexible one fills it.
    EXPECT_NEAR(a.h, 30, 0.01f);
    // Half of the room left over in the 80: (80 - 30) / 2 = 25 for A and (80 - 50) / 2 = 15 for B,
    // each on top of the padding of 10.
    EXPECT_NEAR(a.y, 10 + 25, 0.01f);
    EXPECT_NEAR(b.y, 10 + 15, 0.01f);
    EXPECT_NEAR(c.h, 80, 0.01f);

    // Short of room, each child gives up its preferred size down to its minimum in proportion.
    RT(h, "C/Row")->sizeDelta.x = 200;
    h.Step();
    // 200 less 40 of padding and 20 of spacing leaves 140, half of the preferred 280. The children
    // shrink to 50, 50 and 40, and the flexible weights play no part, as there is nothing spare to
    // share.
    EXPECT_NEAR(R(h, "C/Row/A").w + R(h, "C/Row/B").w + R(h, "C/Row/C").w, 140, 0.01f);
    EXPECT_NEAR(R(h, "C/Row/A").w / R(h, "C/Row/C").w, 100 / 80.0f, 0.01f);
}

TEST(UILayout, FitterSizesATextToItsOneLineWidth) {
    Harness h;
    h.LoadScene(CanvasScene(R"({"name": "Tag", "components": [
        {"type": "RectTransform", "sizeDelta": [10, 10]}, {"type": "Text", "text": "Money", "fontSize": 30, "wrap": false},
        {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize", "verticalFit": "PreferredSize"}]})"));
    h.Step();
    // A width of 0 asks for the size without a wrapping limit.
    Vec2 want = h.Find("C/Tag")->GetComponent<Text>()->PreferredSizeAt(0);
    Rect r = R(h, "C/Tag");
    // The tag starts 10 wide, so this makes sure that the text was really measured and that the
    // fitter had something to change.
    EXPECT_GT(want.x, 40);
    EXPECT_NEAR(r.w, want.x, 0.01f);
    EXPECT_NEAR(r.h, want.y, 0.01f);
    // The scene gives no anchors or pivot, so the defaults must centre the tag on the 640 wide
    // canvas, and it grows equally to both sides of 320.
    EXPECT_NEAR(r.x + r.w / 2, 320, 0.01f) << "sized around its pivot";
}
