/*
 * Drives a CameraController through simulated keys, pointer drags and stepped time, and checks
 * where the camera's x ends up. The fixture loads a fresh scene for each test, with the camera at
 * x 0, so distances can be worked out from the speed of 10 units a second or from pixels dragged.
 * Hold and Drag wrap whole gestures, press to release, and x() reads the result. Keys, drags,
 * glides and slides all move the same x, and much of the checking is about which of them wins and
 * where they stop: -2 on the left, 15 on the right.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/presentation/CameraController.h"
#include "game/tools/MinigameManager.h"
#include "support/Harness.h"

using game::CameraController;
using testing_support::Harness;

namespace {

// 640 x 360 px shows 10 units of height: 1/36 unit a pixel.
constexpr float kUnitsPerPixel = 10.0f / 360;

class DeskCamera : public ::testing::Test {
  protected:
    void SetUp() override {
        h = std::make_unique<Harness>();
        h->LoadScene(R"({"objects": [{"name": "Cam", "position": [0, 0.5, -10], "components": [
            {"type": "Camera"}, {"type": "CameraController", "Limit": 15, "Speed": 10, "Deceleration": 6}]},
            {"name": "Puzzles", "components": [{"type": "MinigameManager"}]}]})");
        h->Step();
        cam = CameraController::Instance;
    }
    // The time scale is static and outlives the harness, so a test that leaves it at 8 would speed
    // up the next one.
    void TearDown() override { engine::Time::timeScale = 1; }
    float x() const { return cam->transform().localPosition.x; }
    void Hold(engine::KeyCode k, float seconds) {
        h->KeyDown(k);
        h->StepSeconds(seconds);
        h->KeyUp(k);
        h->Step();
    }
    // A secondary-button drag by dx pixels in even steps, then let go. Returns x just before the release.
    float Drag(float dx, int frames = 10) {
        engine::Vec2 at{320, 180};
        h->PointerMove(at);
        h->PointerDown(at, 1);
        h->Step();
        for (int i = 1; i <= frames; ++i) {
            // Integer steps of an even path: with dx -90 and 10 frames the pointer goes from 320
            // to 311, then 302, and ends at 230.
            h->PointerMove({at.x + dx * i / frames, at.y});
            h->Step();
        }
        // Read before the button goes up, because the release starts a glide that would add to the
        // distance dragged.
        const float held = x();
        h->PointerUp({at.x + dx, at.y}, 1);
        h->Step();
        return held;
    }
    std::unique_ptr<Harness> h;
    CameraController* cam = nullptr;
};

}  // namespace

TEST_F(DeskCamera, KeysSlideToEitherEdgeAndNoFurther) {
    Hold(SDLK_RIGHT, 0.5f);
    EXPECT_NEAR(x(), 5, 0.2f) << "10 units a second";
    // From about 5, three seconds at full speed would reach 35, so only the limit can give exactly
    // 15.
    Hold('d', 3);
    EXPECT_FLOAT_EQ(x(), 15) << "stops at the limit";
    Hold(SDLK_LEFT, 5);
    EXPECT_FLOAT_EQ(x(), -2) << "stops at the fixed left edge";
    EXPECT_FLOAT_EQ(cam->transform().localPosition.y, 0.5f);
    EXPECT_FLOAT_EQ(cam->transform().localPosition.z, -10);

    // The game's speed keys are Shift and an arrow: they leave the desk where it is.
    h->KeyDown(SDLK_LSHIFT);
    // The camera stands at the left edge, so the key pressed must be Right: Left could not move it
    // even without Shift.
    Hold(SDLK_RIGHT, 0.5f);
    h->KeyUp(SDLK_LSHIFT);
    EXPECT_FLOAT_EQ(x(), -2);
}

TEST_F(DeskCamera, KeysKeepTheirPaceAtEveryGameSpeedAndWhilePaused) {
    // Movement on scaled time would give 0 at scale 0, and at scale 8 would run 40 units into the
    // limit. Five units each time shows real time is used.
    for (float scale : {0.0f, 1.0f, 8.0f}) {
        cam->transform().localPosition.x = 0;
        engine::Time::timeScale = scale;
        Hold(SDLK_RIGHT, 0.5f);
        EXPECT_NEAR(x(), 5, 0.2f) << "time scale " << scale;
    }
}

TEST_F(DeskCamera, DraggingCarriesTheDeskWithThePointerThenGlidesToRest) {
    // Pointer to the left: the desk follows it, so the camera goes right.
    EXPECT_NEAR(Drag(-90), 90 * kUnitsPerPixel, 0.01f);
    const float afterDrag = x();
    h->StepSeconds(2);
    const float rest = x();
    EXPECT_GT(rest, afterDrag) << "the glide carries on the way it went";
    h->StepSeconds(1);
    EXPECT_FLOAT_EQ(x(), rest) << "and comes to rest";
    EXPECT_FLOAT_EQ(cam->currentSpeed, 0);

    // Keys do nothing while a drag holds the camera.
    h->PointerDown({320, 180}, 1);
    h->Step();
    h->KeyDown(SDLK_RIGHT);
    h->StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(x(), rest);
    h->KeyUp(SDLK_RIGHT);
    h->PointerUp({320, 180}, 1);
    h->Step();
}

TEST_F(DeskCamera, DragsAndGlidesStopAtTheEdges) {
    struct Case {
        float start, dx, edge;
    } cases[] = {{-2, 300, -2}, {15, -300, 15}, {-1, 400, -2}, {14, -400, 15}};
    // Two cases start on an edge and push outward; two start one unit inside and overshoot, as 400
    // px is about 11 units.
    for (const auto& c : cases) {
        cam->transform().localPosition.x = c.start;
        Drag(c.dx, 4);
        h->StepSeconds(2);
        EXPECT_FLOAT_EQ(x(), c.edge) << "from " << c.start << " by " << c.dx << " px";
        EXPECT_FLOAT_EQ(cam->currentSpeed, 0);
    }
}

TEST_F(DeskCamera, SpaceGoesBackToTheStartEvenDuringAGlide) {
    Drag(-200);
    ASSERT_GT(x(), 3);
    h->KeyDown(SDLK_SPACE);
    h->Step();
    h->KeyUp(SDLK_SPACE);
    EXPECT_LT(x(), 1.0f) << "back at the start, the glide going on from there";
    EXPECT_GE(x(), 0);
    h->StepSeconds(3);
    EXPECT_GE(x(), 0);
}

TEST_F(DeskCamera, NothingMovesWhileAPuzzleIsOpen) {
    // A reference, so the assignments below switch the manager's own flag.
    bool& open = game::MinigameManager::Instance->IsMinigameActive;
    open = true;
    Hold(SDLK_RIGHT, 0.5f);
    Drag(-200);
    h->KeyDown(SDLK_SPACE);
    h->Step();
    h->KeyUp(SDLK_SPACE);
    EXPECT_FLOAT_EQ(x(), 0);

    // A glide stopped by a puzzle resumes when it closes.
    open = false;
    Drag(-100);
    const float before = x();
    open = true;
    h->StepSeconds(1);
    EXPECT_FLOAT_EQ(x(), before);
    open = false;
    h->StepSeconds(1);
    EXPECT_GT(x(), before);
}

TEST_F(DeskCamera, TheArrowsGlideAlongTheDeskAndKeysTakeOver) {
    cam->SlideRight();  // 640 x 360 px shows 17.8 units; most of a view further
    h->StepSeconds(2);
    // The view is 10 * 640 / 360 = 17.78 units wide, and a slide covers 0.8 of that, about 14.22.
    // A second slide would reach 28.4 without the limit.
    EXPECT_NEAR(x(), 17.78f * 0.8f, 0.01f);
    EXPECT_FALSE(cam->Sliding());
    cam->SlideRight();
    h->StepSeconds(2);
    EXPECT_FLOAT_EQ(x(), 15) << "never past the right edge";
    cam->SlideHome();
    h->Step(3);
    const float midway = x();
    EXPECT_LT(midway, 15);
    EXPECT_GT(midway, 0) << "a glide, not a jump";
    Hold(SDLK_RIGHT, 0.2f);
    EXPECT_FALSE(cam->Sliding()) << "a key takes over";
    const float held = x();
    h->StepSeconds(1);
    // An unchanged x after a further second shows that the slide was dropped, not just held back
    // while the key was down.
    EXPECT_FLOAT_EQ(x(), held);
}
