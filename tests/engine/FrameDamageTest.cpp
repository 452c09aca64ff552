// Off-screen frames draw again only what changed. After every frame the picture must be the very
// picture a whole redraw gives, whatever moved, turned, grew, changed its picture or its text, or
// was drawn on the surface outside a frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "Pixels.h"
#include "engine/Render.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "engine/internal/FrameDamage.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;
using testing_support::ReadScreen;

namespace {

// Counts the positions at which two pictures differ. The loop runs over a's size and indexes b
// with it, so b must hold at least as many pixels; here both come from ReadScreen on the same 640
// by 360 output.
size_t DifferingPixels(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// A desk of a backdrop, a crate turned a little, a ball, a label and a UI panel with a masked child.
const char* kScene = R"({"name": "T", "objects": [
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Back", "position": [0, 0, 10], "components": [{"type": "SpriteRenderer", "sprite": "demo/background"}]},
  {"name": "Crate", "position": [-3, 1, 0], "angle": 7, "scale": [0.8, 0.8], "components": [
    {"type": "SpriteRenderer", "sprite": "demo/crate"}]},
  {"name": "Ball", "position": [2, -1, 0], "components": [{"type": "SpriteRenderer", "sprite": "demo/ball"}]},
  {"name": "Label", "position": [0, 3, 0], "components": [{"type": "TextRenderer", "text": "Claim 12", "fontSize": 24}]},
  {"name": "UI", "components": [{"type": "Canvas", "referenceResolution": [640, 360]}, {"type": "RectTransform"}],
   "children": [{"name": "Panel", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
      "anchoredPosition": [20, 20], "sizeDelta": [160, 60]},
     {"type": "Image", "color": [0.2, 0.3, 0.6, 0.7]}, {"type": "RectMask2D"}],
     "children": [{"name": "Bar", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [-30, 10], "sizeDelta": [100, 20]},
       {"type": "Image", "sprite": "demo/bar_fill"}]}]}]}]})";

}  // namespace

// Each change is drawn twice in the same state, once as an ordinary frame and once after
// InvalidateFrame, and the two pictures must match to the pixel.
TEST(FrameDamage, EveryFrameIsTheWholeRedrawsPicture) {
    Harness h(640, 360, /*render*/ true);
    h.LoadScene(kScene);
    GameObject* crate = h.Find("Crate");
    GameObject* ball = h.Find("Ball");
    auto* label = h.Find("Label")->GetComponent<TextRenderer>();
    auto* bar = h.Find("UI/Panel/Bar")->GetComponent<RectTransform>();
    auto* ballSprite = ball->GetComponent<SpriteRenderer>();
    // The lambdas capture the component pointers by reference, so the list must not outlive the
    // pointers above or the scene that owns the components.
    struct Change {
        const char* what;
        std::function<void(int)> apply;  // called with the frame number, before the frame
    };
    // The entries run in order on one scene and nothing is put back between them. The crate, for
    // example, ends its turning at 7 + 1.7 * 7 = 18.9 degrees and is still at that angle when it
    // later slides off the screen.
    const std::vector<Change> changes = {
        {"nothing", [](int) {}},
        {"the ball moves by fractions of a pixel",
         [&](int f) { ball->transform().localPosition.x = 2 + 0.013f * f; }},
        {"the crate turns", [&](int f) { crate->transform().localAngle = 7 + 1.7f * f; }},
        {"the ball grows (scaled every frame at a new size)",
         [&](int f) {
             // The scale runs from 1.00 at f = 0 to 1.14 at f = 7, so each frame needs the ball at
             // a size it did not have the frame before.
             ball->transform().localScale = {1 + 0.02f * f, 1 + 0.02f * f};
         }},
        {"the ball is mirrored", [&](int f) { ballSprite->flipX = f % 2 == 0; }},
        {"the ball takes another picture in place",
         [&](int f) { ballSprite->sprite = Sprite::Find(f % 2 ? "demo/crate" : "demo/ball"); }},
        {"the label's text changes", [&](int f) { label->text = "Claim " + std::to_string(12 + f); }},
        {"the masked bar slides under the mask's edge",
         [&](int f) { bar->anchoredPosition.x = -30 + 9.5f * f; }},
        {"the ball fades", [&](int f) { ballSprite->color.a = 1 - 0.1f * (f % 10); }},
        {"the crate goes off the edge of the screen",
         [&](int f) { crate->transform().localPosition.x = -3 - 0.4f * f; }},
        {"every texture is released and made again", [&](int) { Sprite::ReleaseTextures(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        for (int f = 0; f < 8; ++f) {
            c.apply(f);
            RenderSystem::RenderFrame();
            // The pixels have to be read before the second RenderFrame draws over them.
            const auto drawn = ReadScreen();
            // This also sets up the next round: its ordinary frame starts from a fully redrawn
            // picture of the previous state, so a mistake cannot build up over several frames.
            internal::InvalidateFrame();
            RenderSystem::RenderFrame();
            // ASSERT ends the test at the first mismatch, and the trace names the change and the
            // frame.
            ASSERT_EQ(DifferingPixels(drawn, ReadScreen()), 0u) << "frame " << f;
        }
    }
}

TEST(FrameDamage, ADrawOutsideAFrameIsPaintedOverByTheNext) {
    Harness h(640, 360, /*render*/ true);
    h.LoadScene(kScene);
    RenderSystem::RenderFrame();
    // By the second frame nothing has changed since the first, so the reference is the picture of
    // a scene at rest.
    RenderSystem::RenderFrame();
    const auto clean = ReadScreen();
    // Nothing in the scene changes, but the surface does.
    draw::FillRect({100, 100, 50, 50}, {1, 0, 1, 1});
    // Shows that the rectangle really reached the surface; without this the last check could pass
    // with nothing to paint over.
    ASSERT_NE(DifferingPixels(clean, ReadScreen()), 0u);
    // InvalidateFrame is left out on purpose here: the frame has to notice the outside draw by
    // itself.
    RenderSystem::RenderFrame();
    EXPECT_EQ(DifferingPixels(clean, ReadScreen()), 0u);
}
