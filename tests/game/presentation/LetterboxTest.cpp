// The desk picture keeps its aspect ratio: bars above and below on a narrower screen, at the sides on
// a wider one, so every screen shows the same width of desk.
#include <gtest/gtest.h>

#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "game/content/ShippedContent.h"
#include "game/presentation/AspectRatioHandler.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

using namespace game;
using testing_support::Harness;

TEST(AspectRatio, ViewportForEachScreen) {
    struct Case {
        float w, h;
        engine::Rect expected;
    } cases[] = {
        {1280, 720, {0, 0, 1, 1}},  // the target itself fills the screen
        {1600, 900, {0, 0, 1, 1}},
        {1024, 768, {0, 0.125f, 1, 0.75f}},   // 4:3: r = 0.75, bars of 0.125 above and below
        {2560, 1080, {0.125f, 0, 0.75f, 1}},  // 21:9: bars at the sides
        {0, 0, {0, 0, 1, 1}},                 // no screen: left whole
    };
    for (const Case& c : cases) {
        const engine::Rect r = AspectRatioHandler::ViewportFor(c.w, c.h, 16.0f / 9.0f);
        EXPECT_NEAR(r.x, c.expected.x, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y, c.expected.y, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(r.w, c.expected.w, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(r.h, c.expected.h, 1e-4) << c.w << "x" << c.h;
    }
}

// On a 4:3 screen the desk's right end, where the register and bin stand, is on screen and under
// the pointer where it is drawn.
TEST(AspectRatio, ANarrowScreenShowsTheWholeWidthOfTheDesk) {
    Harness h(1024, 768, true, 1);
    h.LoadScene(R"({"objects": [{"name": "Cam", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 5}, {"type": "AspectRatioHandler"}]}]})");
    h.Step();
    const engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_NEAR(cam->rect.h, 0.75f, 1e-4);
    const engine::Vec2 right = cam->WorldToScreenPoint({8.5f, -2.9f, 0});
    EXPECT_GT(right.x, 0);
    EXPECT_LT(right.x, 1024) << "the desk's right end is off screen";
    const engine::Vec3 back = cam->ScreenToWorldPoint(right);
    EXPECT_NEAR(back.x, 8.5f, 1e-3);
    EXPECT_NEAR(back.y, -2.9f, 1e-3);
}

// The desk and the town map both keep their picture whole on a 4:3 screen.
class ShippedAspect : public game::testing::TempDataFolder {};

TEST_F(ShippedAspect, TheDeskAndTheMapAreLetterboxedOnA4To3Screen) {
    ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    Harness h(1024, 768, true, 1);
    engine::SceneManager::SetSceneDir("");
    engine::SceneManager::SetTemplateDir("");
    for (const char* scene : {"Game", "Map"}) {
        engine::SceneManager::LoadNow(scene);
        h.Step(2);
        const engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr) << scene;
        EXPECT_NEAR(cam->rect.y, 0.125f, 1e-4) << scene;
        EXPECT_NEAR(cam->rect.h, 0.75f, 1e-4) << scene;
    }
}
