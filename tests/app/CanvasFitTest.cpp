// Every widget the player can press stays on screen at any window shape from 4:3 to 32:9 and down to
// 800x450: the screen canvases take the smaller of the width's and the height's scale.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Selectable.h"
#include "engine/UI.h"
#include "game/campaign/Menu.h"
#include "game/content/ShippedContent.h"
#include "game/presentation/Settings.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

namespace {

class CanvasFit : public game::testing::TempDataFolder {};

// The pressable widgets of the scene on screen-space canvases that leave the w x h screen.
std::string OffScreen(int w, int h) {
    std::string out;
    for (auto* s : engine::GameObject::FindObjectsOfType<engine::Selectable>()) {
        if (!s->IsInteractable()) continue;
        auto* rt = s->GetComponent<engine::RectTransform>();
        if (!rt || !rt->canvas() || rt->canvas()->effectiveMode() != engine::RenderMode::ScreenSpaceOverlay)
            continue;
        const engine::Rect r = rt->ScreenRect();
        constexpr float slack = 1;
        if (r.x < -slack || r.y < -slack || r.x + r.w > w + slack || r.y + r.h > h + slack)
            out += s->gameObject().name + " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                   std::to_string(r.w) + "x" + std::to_string(r.h) + "\n";
    }
    return out;
}

TEST_F(CanvasFit, NoPressableWidgetLeavesTheScreenAtAnyShape) {
    ASSERT_TRUE(game::LoadShippedContent(CLAIMDESK_ASSET_DIR));
    const std::pair<int, int> shapes[] = {{1280, 720},  {800, 450},   {1024, 768}, {1500, 450},
                                          {2560, 1080}, {3840, 1080}, {1600, 1200}};
    for (const auto& [w, h] : shapes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        testing_support::Harness harness(w, h, false, 3);
        engine::SceneManager::SetSceneDir("");
        engine::SceneManager::SetTemplateDir("");
        for (const char* scene : {"MainMenu", "Shop", "Map", "Game"}) {
            SCOPED_TRACE(scene);
            engine::SceneManager::LoadNow(scene);
            harness.StepSeconds(1.5f);
            EXPECT_EQ(OffScreen(w, h), "");
        }
        // The settings panel, each of its tabs, from the menu.
        engine::SceneManager::LoadNow("MainMenu");
        harness.StepSeconds(1.5f);
        ASSERT_NE(game::Menu::instance, nullptr);
        game::Menu::instance->OpenPanel(game::Menu::kSettingsPanel);
        harness.Step(2);
        ASSERT_NE(game::Settings::instance, nullptr);
        for (int tab = 0; tab < static_cast<int>(game::Settings::instance->tabs.size()); ++tab) {
            SCOPED_TRACE("settings tab " + std::to_string(tab));
            game::Settings::instance->OpenPanel(tab);
            harness.Step(2);
            EXPECT_EQ(OffScreen(w, h), "");
        }
    }
}

}  // namespace
