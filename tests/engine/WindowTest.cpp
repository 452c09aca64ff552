/*
 * Tests window geometry at two levels: tables of plain numbers run through the mapping and fitting
 * functions, and a real window switched between full screen and windowed. The tables need no
 * running engine. The window tests start one in SetUp and stop it in TearDown; their pointer
 * events travel through SDL's queue and a frame before the position is read back from Input.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/internal/Window.h"

using namespace engine;

namespace {

struct MapCase {
    const char* name;
    Vec2 point;
    int ww, wh, ow, oh;
    Vec2 expected;
};

TEST(WindowMapping, WindowPointsBecomeOutputPixels) {
    // Each axis is scaled by output size over window size on its own: {100, 100} in a 200x100
    // window with a 400x300 output gives 100 * 400 / 200 = 200 and 100 * 300 / 100 = 300. A window
    // side of 0 counts as 1, so 5 becomes 5 * 640 = 3200.
    const MapCase cases[] = {
        {"same size", {640, 360}, 1280, 720, 1280, 720, {640, 360}},
        {"high-DPI: twice the pixels", {400, 225}, 800, 450, 1600, 900, {800, 450}},
        {"output larger than the window", {1280, 720}, 1280, 720, 1600, 900, {1600, 900}},
        {"output smaller than the window", {1600, 900}, 1600, 900, 1280, 720, {1280, 720}},
        {"other shape per axis", {100, 100}, 200, 100, 400, 300, {200, 300}},
        {"a window of no size is not divided by", {5, 5}, 0, 0, 640, 360, {3200, 1800}},
    };
    for (const MapCase& c : cases) {
        Vec2 got = window::ToOutput(c.point, c.ww, c.wh, c.ow, c.oh);
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.name;
    }
}

struct FitCase {
    const char* name;
    int w, h;
    SDL_Rect usable;
    window::Placement expected;
};

TEST(WindowMapping, WindowsFitTheirDisplay) {
    // One scale serves both sides, and the rest is split evenly. On 1024x768 the width limits:
    // 1024 / 1600 = 0.64, the height is 900 * 0.64 = 576 and y is (768 - 576) / 2 = 96. Halves are
    // cut: 607.5 gives 607. The usable area's own origin is added, so the panel case has y = 30 +
    // (994 - 720) / 2 = 167.
    const FitCase cases[] = {
        {"fits: centred as asked", 1600, 900, {0, 0, 1920, 1080}, {160, 90, 1600, 900}},
        {"too wide and tall: scaled keeping 16:9", 1600, 900, {0, 0, 1024, 768}, {0, 96, 1024, 576}},
        {"a portrait screen", 1600, 900, {0, 0, 1080, 1920}, {0, 656, 1080, 607}},
        {"below a panel on a second display", 1600, 900, {1920, 30, 1280, 994}, {1920, 167, 1280, 720}},
        {"display unknown: as asked, centred by SDL",
         1600,
         900,
         {0, 0, 0, 0},
         {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1600, 900}},
    };
    for (const FitCase& c : cases) EXPECT_EQ(window::Fit(c.w, c.h, c.usable), c.expected) << c.name;
}

// A real window on SDL's dummy display (1024x768): full screen must cover the display, a window
// must stay on it, and a pointer at a window point must land on the same game pixel either way.
class WindowModes : public ::testing::Test {
  protected:
    void SetUp() override {
        EngineConfig cfg;
        cfg.headless = false;
        cfg.width = 1280;
        cfg.height = 720;
        ASSERT_TRUE(Engine::Init(cfg));
        display_ = window::DisplayBounds(0);
        ASSERT_GT(display_.w, 0);
    }
    void TearDown() override { Engine::Shutdown(); }

    // Sends a pointer motion in window coordinates through SDL and runs a frame.
    Vec2 PointAt(int x, int y) {
        // The pushed event waits in SDL's queue, so the frame must run before the position is
        // read.
        SDL_Event ev{};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.x = x;
        ev.motion.y = y;
        SDL_PushEvent(&ev);
        Engine::RunFrame();
        return Input::mousePosition();
    }

    SDL_Rect display_{};
};

TEST_F(WindowModes, FullScreenAndWindowKeepThePointerOnItsPixel) {
    // The default window is larger than this display: it starts fitted to it.
    EXPECT_LE(Engine::ScreenWidth(), display_.w);
    EXPECT_LE(Engine::ScreenHeight(), display_.h);

    Engine::SetWindowMode(true, display_.w, display_.h);
    Engine::RunFrame();
    EXPECT_EQ(Engine::ScreenWidth(), display_.w);
    EXPECT_EQ(Engine::ScreenHeight(), display_.h);
    // The far corner shows a wrong scale most clearly; near 0 the error would vanish in rounding.
    Vec2 p = PointAt(display_.w - 1, display_.h - 1);
    EXPECT_FLOAT_EQ(p.x, display_.w - 1.0f);
    EXPECT_FLOAT_EQ(p.y, display_.h - 1.0f);

    Engine::SetWindowMode(false, 1600, 900);
    Engine::RunFrame();
    // The expected size comes from Fit with the display's current usable area, so the check does
    // not depend on how much of the screen the platform keeps for itself.
    window::Placement want = window::Fit(1600, 900, window::UsableBounds(0));
    EXPECT_EQ(Engine::ScreenWidth(), want.w);
    EXPECT_EQ(Engine::ScreenHeight(), want.h);
    p = PointAt(want.w / 2, want.h / 2);
    // The integer division is the same one that made the point sent in, so an odd size still
    // compares equal.
    EXPECT_FLOAT_EQ(p.x, want.w / 2);
    EXPECT_FLOAT_EQ(p.y, want.h / 2);
}

}  // namespace
