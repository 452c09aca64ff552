#pragma once
// A headless desk for the item puzzles: a camera, pointer helpers in world units.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "support/Harness.h"

namespace game::testing {

class ItemPuzzleTest : public ::testing::Test {
  protected:
    void SetUp() override { h = std::make_unique<testing_support::Harness>(640, 360, false, 7); }
    void TearDown() override { h.reset(); }

    // A drawn 1280x720 desk with the shipped puzzle template `name` in front of it; not yet stepped.
    void OpenShipped(const std::string& name, const std::string& extraObjects = "") {
        h.reset();
        h = std::make_unique<testing_support::Harness>(1280, 720, true, 7);
        engine::SceneManager::SetTemplateDir(std::string(CLAIMDESK_ASSET_DIR) + "/templates/");
        h->LoadScene(std::string(R"({"name": "Shipped", "objects": [)") + kCamera + R"(,
  {"name": "Desk", "position": [0, 0, 5], "components": [{"type": "SpriteRenderer", "sprite": "desk/background"}]},
  {"name": "Puzzle", "template": "minigames/)" +
                     name + R"(", "position": [0, 0, -2]})" + extraObjects + R"(
]})");
    }
    // Saves the frame as <build>/screenshots/minigames/<name>.png for a person to look at.
    void Shot(const std::string& name) {
        const std::filesystem::path dir = std::filesystem::current_path() / "screenshots" / "minigames";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(engine::Engine::SaveScreenshot((dir / (name + ".png")).string()));
    }

    static constexpr const char* kCamera =
        R"({"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]})";

    engine::Vec2 Screen(engine::Vec2 world) const {
        return engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    }
    void Press(engine::Vec2 world) {
        h->PointerMove(Screen(world));
        h->PointerDown(Screen(world));
        h->Step();
    }
    void Release(engine::Vec2 world) {
        h->PointerMove(Screen(world));
        h->PointerUp(Screen(world));
        h->Step();
    }
    void MoveTo(engine::Vec2 world, int frames = 1) {
        h->PointerMove(Screen(world));
        h->Step(frames);
    }
    void Click(engine::Vec2 world) {
        Press(world);
        Release(world);
    }
    // Press at `from`, move there in `steps` frames, release at `to`.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 10) {
        Press(from);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / steps;
            MoveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        Release(to);
    }

    std::unique_ptr<testing_support::Harness> h;
};

}  // namespace game::testing
