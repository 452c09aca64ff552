// On the software renderer a sprite drawn at the same size again is drawn from a copy scaled once.
// The copy must give the very pixels a direct scaled draw gives, and must not outlive the textures.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Pixels.h"
#include "engine/Render.h"
#include "engine/Sprite.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;
using testing_support::MaxChannelDifference;
using testing_support::ReadScreen;

TEST(ScaledSprites, CopiesDrawTheSamePixelsAsDirectScaling) {
    Harness h(640, 360, /*render*/ true);
    // An opaque background stretched to the screen and a tinted see-through crate at an odd scale
    // (both drawn from copies), and a mirrored ball and a turned crate (always drawn directly).
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "Back", "position": [0, 0, 10], "scale": [1.01, 1.01], "components": [{"type": "SpriteRenderer", "sprite": "demo/background"}]},
      {"name": "Crate", "position": [-3.3, 0.4, 0], "scale": [0.73, 0.61], "components": [
        {"type": "SpriteRenderer", "sprite": "demo/crate", "color": [1, 0.6, 0.4, 0.55]}]},
      {"name": "Ball", "position": [1.1, -1.7, 0], "scale": [1.37, 1.37], "components": [
        {"type": "SpriteRenderer", "sprite": "demo/ball", "flipX": true}]},
      {"name": "Turned", "position": [4.2, 1.5, 0], "angle": 30, "scale": [0.9, 0.9], "components": [
        {"type": "SpriteRenderer", "sprite": "demo/crate"}]}]})");
    ASSERT_FALSE(Sprite::Find("demo/crate")->missing());
    RenderSystem::RenderFrame();  // first request of each size: drawn directly
    auto direct = ReadScreen();
    RenderSystem::RenderFrame();  // now from the scaled copies
    auto cached = ReadScreen();
    EXPECT_EQ(MaxChannelDifference(direct, cached), 0);

    // Released textures take their copies along; the next frames draw the same again.
    Sprite::ReleaseTextures();
    RenderSystem::RenderFrame();
    EXPECT_EQ(MaxChannelDifference(direct, ReadScreen()), 0);
    RenderSystem::RenderFrame();
    EXPECT_EQ(MaxChannelDifference(direct, ReadScreen()), 0);

    // A new size is drawn directly, then from a copy of its own.
    h.Find("Crate")->transform().localScale = {0.5f, 0.5f, 1};
    RenderSystem::RenderFrame();
    auto resizedDirect = ReadScreen();
    EXPECT_GT(MaxChannelDifference(direct, resizedDirect), 0);
    RenderSystem::RenderFrame();
    EXPECT_EQ(MaxChannelDifference(resizedDirect, ReadScreen()), 0);
}
