// A tool on the shipped shop's shelf tells its name and what it does in the pointer tooltip, and the
// shop's own label stays away so one box describes it.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "game/campaign/ShopManager.h"
#include "game/presentation/PointerViewController.h"
#include "game/tools/Tool.h"
#include "support/ShippedScene.h"

using namespace game;

namespace {

class ShopTooltips : public game::testing::ShippedScene {};

TEST_F(ShopTooltips, AShelfToolShowsItsNameAndFunctionInOneBox) {
    Open("Shop");
    h->StepSeconds(1.5f);  // the curtain opens and the exhibits settle
    Tool* tool = engine::GameObject::FindObjectOfType<Tool>();
    ASSERT_NE(tool, nullptr);
    ASSERT_FALSE(tool->ToolName.empty());
    ASSERT_FALSE(tool->ToolDescription.empty());
    engine::Vec3 at = tool->transform().position();
    h->PointerMove(engine::Camera::main()->WorldToScreenPoint(at));
    h->StepSeconds(0.6f);
    auto* view = h->Find("Pointer Kit/Kit Pointer")->GetComponent<PointerViewController>();
    EXPECT_EQ(view->TooltipMessage, tool->ToolName + "\n" + tool->ToolDescription);
    ASSERT_EQ(ShopManager::Instance->SelectedTool.get(), &tool->gameObject());
    ASSERT_TRUE(ShopManager::Instance->tooltipDisplay);
    EXPECT_FALSE(ShopManager::Instance->tooltipDisplay->activeSelf())
        << "the shop's label would say it again";
}

}  // namespace
