// Canvases, canvas groups, masks and the UI hit test.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Registry.h"
#include "engine/Sprite.h"
#include "engine/UIWidgets.h"
#include "engine/internal/Device.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// Canvas-unit rectangle from the canvas's bottom-left corner.
std::string RectAt(float x, float y, float w, float h) {
    // The anchors coincide, so sizeDelta is the whole size, and with the pivot at zero
    // anchoredPosition is the lower-left corner. Both count from the parent, which is the canvas
    // only for its direct children. The fragment has no comma around it; callers add their own.
    return R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [)" +
           std::to_string(x) + "," + std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(w) + "," +
           std::to_string(h) + "]}";
}

// The black background matters to the pixel tests: anything the UI leaves uncovered reads as zero
// in each colour channel. The camera stands at z -10, so a smaller z is nearer to it.
const char* kCamera =
    R"({"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": "#000000"}]})";

// The children are pasted between the brackets as they are, so several must already be joined by
// commas, while extra has to begin with a comma. The reference resolution equals the 640x360
// screens used with it, so one canvas unit is one pixel.
std::string CanvasObj(const char* name, int order, const std::string& children,
                      const std::string& extra = "") {
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "Canvas", "referenceResolution": [640, 360], "sortingOrder": )" +
           std::to_string(order) + "}, {\"type\": \"RectTransform\"}" + extra + R"(], "children": [)" +
           children + "]}";
}

// The text in more goes inside the Image component and must begin with a comma; kids is a
// comma-joined list without brackets. With no kids the "children" key is left out.
std::string Box(const char* name, float x, float y, float w, float h, const std::string& more = "",
                const std::string& kids = "") {
    return std::string(R"({"name": ")") + name + R"(", "components": [)" + RectAt(x, y, w, h) +
           R"(, {"type": "Image")" + more + "}]" + (kids.empty() ? "" : ", \"children\": [" + kids + "]") +
           "}";
}

// Reads back what the last frame drew, so a test needs a rendering Harness and a Step after each
// change it wants to see. Here y counts down from the top, unlike canvas units: canvas y 100 on a
// 360 px screen is row 260.
Color Pixel(int x, int y) {
    SDL_Surface* s = internal::GetDevice().surface;
    // The pitch is in bytes and may include padding, so the row stride comes from it and not from
    // the width. Dividing by 4 requires a surface of 32-bit pixels.
    Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// Takes screen pixels with y down. A miss becomes "(none)", so that it can be compared as a name
// and shows up readably in a failure.
std::string HitName(Vec2 p) {
    GameObject* o = RaycastUI(p);
    return o ? o->name : "(none)";
}

}  // namespace

// The scene gives no reference resolution, so the expected scales also pin the default, 1920x1080.
// At 960x1080 the width ratio is 0.5 and the height ratio 1: match 0 takes the first, match 1 the
// second, and 0.5 their geometric mean, sqrt(0.5) = 0.7071, not the average 0.75.
TEST(UICanvas, ScreenCanvasScalesFromItsReferenceResolution) {
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {
        {1920, 1080, 0.5f, 1}, {960, 540, 0.5f, 0.5f},         {960, 1080, 0, 0.5f},
        {960, 1080, 1, 1},     {960, 1080, 0.5f, 0.70710678f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        Harness h(c.w, c.h);
        h.LoadScene(
            R"({"name": "T", "objects": [{"name": "C", "components": [{"type": "Canvas", "matchWidthOrHeight": )" +
            std::to_string(c.match) + R"(}, {"type": "RectTransform"}], "children": [
            {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
              "anchoredPosition": [-20, -10], "sizeDelta": [200, 100]}]}]}]})");
        // No frame has run yet: the scale and the rectangle must be right straight after loading.
        auto* canvas = h.Find("C")->GetComponent<Canvas>();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
        // Pinned to the top-right corner whatever the screen, sized in canvas units.
        Rect r = h.Find("C/Corner")->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR(r.x + r.w, c.w - 20 * c.scale, 0.01f);
        // ScreenRect has its origin at the top, so r.y is the upper edge. At scale 0.5 on a 960 px
        // wide screen the box ends at x 950, starts at y 5 and measures 100x50.
        EXPECT_NEAR(r.y, 10 * c.scale, 0.01f);
        EXPECT_NEAR(r.w, 200 * c.scale, 0.01f);
        EXPECT_NEAR(r.h, 100 * c.scale, 0.01f);
    }
}

TEST(UICanvas, UiUnderThePointerHidesWhatIsBehind) {
    Harness h;
    h.LoadScene(
        std::string(R"({"name": "T", "objects": [)") + kCamera + "," +
        CanvasObj("Back", 0,
                  Box("Wide", 0, 0, 640, 360) + "," + Box("Left", 0, 0, 200, 360) + "," +
                      Box("Label", 0, 0, 200, 360, R"(, "raycastTarget": false)")) +
        "," + CanvasObj("Front", 3, Box("Small", 100, 100, 50, 50)) + "," +
        // A world-space canvas sits behind every screen-space one.
        R"({"name": "World", "position": [0, 0, 0], "components": [{"type": "RectTransform", "sizeDelta": [1000, 1000]},
                  {"type": "Canvas", "renderMode": "WorldSpace"}],
                  "children": [{"name": "Sign", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                               {"type": "Image"}]}]})" +
        "]}");
    h.Step();
    // Small covers canvas y 100 to 150, which is screen y 210 to 260. The point also lies in Wide,
    // Left and Label, so only the canvas order decides.
    EXPECT_EQ(HitName({120, 240}), "Small") << "the later canvas is on top";
    EXPECT_EQ(HitName({50, 50}), "Left")
        << "the later sibling is on top; a graphic that does not catch the pointer is skipped";
    // Left ends at x 200, so here only Wide is under the pointer.
    EXPECT_EQ(HitName({400, 50}), "Wide");
    // With Back gone, no screen-space graphic is left at (400, 50), and the search must go on to
    // the world canvas.
    h.Find("Back")->SetActive(false);
    UIHit hit = RaycastUIHit({400, 50});
    ASSERT_NE(hit.object, nullptr);
    EXPECT_EQ(hit.object->name, "Sign");
    EXPECT_TRUE(hit.worldSpace);
    // Ten world units (1000 x 0.01) centred on the origin, 36 px per unit on a 360 px screen.
    EXPECT_EQ(HitName({320 + 175, 180}), "Sign");
    // Five units to the right of the centre are 180 px, so the sign ends at x 500: 495 hits and
    // 505 misses.
    EXPECT_EQ(HitName({320 + 185, 180}), "(none)");
}

// Nested groups multiply their alphas: Quarter gets 0.5 x 0.5 = 0.25. Own ignores its parents, so
// Solid keeps 1 although Outer is at 0.5.
TEST(UICanvas, CanvasGroupsFadeAndStopThePointer) {
    Harness h(640, 360, /*render*/ true);
    h.LoadScene(
        std::string(R"({"name": "T", "objects": [)") + kCamera + "," +
        CanvasObj(
            "C", 0,
            Box("Under", 0, 0, 640, 360, R"(, "color": "#ff0000")") + "," +
                R"({"name": "Outer", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                               {"type": "CanvasGroup", "alpha": 0.5}], "children": [)" +
                Box("White", 0, 0, 320, 360) + "," +
                R"({"name": "Inner", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                {"type": "CanvasGroup", "alpha": 0.5}], "children": [)" +
                Box("Quarter", 320, 0, 160, 360) + "]}," +
                R"({"name": "Own", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                {"type": "CanvasGroup", "alpha": 1, "ignoreParentGroups": true}], "children": [)" +
                Box("Solid", 480, 0, 160, 360) + "]}]}") +
        "]}");
    h.Step();
    EXPECT_FLOAT_EQ(h.Find("C/Outer/Inner/Quarter")->GetComponent<Image>()->InheritedAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(h.Find("C/Outer/Own/Solid")->GetComponent<Image>()->InheritedAlpha(), 1);
    // White over red at half, a quarter, and fully.
    Color half = Pixel(100, 180), quarter = Pixel(400, 180), solid = Pixel(600, 180);
    // Red has no green and white has full green, so the green channel reads directly as the
    // opacity of the white box.
    EXPECT_NEAR(half.g, 0.5f, 0.02f);
    EXPECT_NEAR(quarter.g, 0.25f, 0.02f);
    EXPECT_NEAR(solid.g, 1, 0.02f);
    // Both colours have full red, so a correct blend leaves it at 1; a blend towards black would
    // lower it.
    EXPECT_NEAR(half.r, 1, 0.02f);

    EXPECT_EQ(HitName({100, 180}), "White");
    auto* outer = h.Find("C/Outer")->GetComponent<CanvasGroup>();
    // No Step follows, because the hit test must read the flag as it is now. The flag also reaches
    // Quarter through Inner, which does not change it itself.
    outer->blocksRaycasts = false;
    EXPECT_EQ(HitName({100, 180}), "Under") << "the pointer passes through to what is behind";
    EXPECT_EQ(HitName({400, 180}), "Under");
    EXPECT_EQ(HitName({600, 180}), "Solid") << "a group that ignores its parents keeps catching the pointer";
    outer->alpha = 0;
    // Pixels change only when a frame is drawn, so the new alpha needs a Step before it is read.
    h.Step();
    EXPECT_NEAR(Pixel(100, 180).g, 0, 0.02f);
}

// Big is placed from the mask's corner, so it covers screen x 0 to 400 and y 60 to 360. Both
// points expected to be black lie within it, which shows that the mask removed them.
TEST(UICanvas, MaskClipsDrawingAndSlicedImagesKeepTheirBorders) {
    Harness h(640, 360, /*render*/ true);
    h.LoadScene(std::string(R"({"name": "T", "objects": [)") + kCamera + "," +
                CanvasObj("C", 0,
                          R"({"name": "Mask", "components": [)" + RectAt(100, 100, 200, 100) +
                              R"(, {"type": "RectMask2D"}], "children": [)" +
                              Box("Big", -100, -100, 400, 300) + "]}") +
                "]}");
    h.Step();
    // Inside the mask (screen y 160..260) white, outside black.
    EXPECT_NEAR(Pixel(200, 200).r, 1, 0.02f);
    EXPECT_NEAR(Pixel(50, 200).r, 0, 0.02f);
    EXPECT_NEAR(Pixel(200, 100).r, 0, 0.02f);
    EXPECT_EQ(HitName({50, 200}), "(none)") << "clipped away, so not hit either";
    EXPECT_EQ(HitName({200, 200}), "Big");
}

TEST(UICanvas, SlicedImageStretchesOnlyItsMiddle) {
    Harness h(640, 360, /*render*/ true);
    // The ui/bar_frame sprite: an ink outline around a dark well.
    h.LoadScene(std::string(R"({"name": "T", "objects": [)") + kCamera + "," +
                CanvasObj("C", 0,
                          Box("Panel", 20, 20, 600, 320,
                              R"(, "sprite": "ui/widgets/panel", "imageType": "Sliced", "border": 28)")) +
                "]}");
    h.Step();
    auto* img = h.Find("C/Panel")->GetComponent<Image>();
    // A missing sprite still draws a placeholder, so its pixels would say nothing about slicing.
    ASSERT_NE(img->sprite, nullptr);
    ASSERT_FALSE(img->sprite->missing());
    // The outline stays a few pixels wide at the left edge however wide the panel is drawn.
    int y = 180;
    // Scans the panel's middle row, well away from its corners, starting 2 px outside its left
    // edge at x 20. A value of -1 means that the colour was not found.
    int firstInk = -1, firstPaper = -1;
    for (int x = 18; x < 80; ++x) {
        Color c = Pixel(x, y);
        // The black background also passes the red and green limits; the demand for some blue is
        // what keeps it from counting as ink.
        if (firstInk < 0 && c.r < 0.35f && c.g < 0.3f && c.b > 0.1f) firstInk = x;
        if (firstInk >= 0 && c.r > 0.9f && c.g > 0.9f) {
            firstPaper = x;
            break;
        }
    }
    ASSERT_GE(firstInk, 0);
    ASSERT_GE(firstPaper, 0);
    EXPECT_LE(firstPaper - firstInk, 12) << "a stretched simple image would make the outline much wider";
}

TEST(UICanvas, WorldCanvasDrawsAtItsDepthAmongSprites) {
    Harness h(640, 360, /*render*/ true);
    // A white world-space panel and a crate sprite at the centre of the screen.
    h.LoadScene(std::string(R"({"name": "T", "objects": [)") + kCamera + R"(,
        {"name": "Crate", "position": [0, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "demo/crate"}]},
        {"name": "Sign", "position": [0, 0, 5], "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
          {"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "Image"}]}]})");
    h.Step();
    Color behind = Pixel(320, 180);
    EXPECT_FALSE(behind.r > 0.98f && behind.g > 0.98f && behind.b > 0.98f) << "the crate is nearer";
    // The sign is 4 units wide, 144 px at 36 px per unit, so it reaches 72 px from the centre and
    // still covers a point 60 px away.
    EXPECT_NEAR(Pixel(320 + 60, 180 + 60).r, 1, 0.02f) << "the sign shows around the crate";
    // Moves the sign from behind the crate at z 0 to in front of it, so the same pixel must now be
    // white.
    h.Find("Sign")->transform().localPosition.z = -1;
    h.Step();
    Color front = Pixel(320, 180);
    EXPECT_NEAR(front.r + front.g + front.b, 3, 0.05f);
}
