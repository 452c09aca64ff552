// On the shipped desk a panel that opens shows its texts in that very frame: the game-over panel's
// title and buttons are never drawn blank.
#include <gtest/gtest.h>

#include <string>

#include "engine/UI.h"
#include "game/deskday/GameManager.h"
#include "support/ShippedScene.h"

using namespace game;

namespace {
class PanelTexts : public game::testing::ShippedScene {};
}  // namespace

TEST_F(PanelTexts, TheGameOverPanelHasItsTextsInTheFrameItOpens) {
    Open("Game");
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->GameOverScreen);
    ASSERT_FALSE(gm->GameOverScreen->activeSelf());
    gm->GameOver(0);  // no frame stepped since: what the panel's first drawing shows
    for (const char* label :
         {"Panel/Title", "Panel/Score Label", "Panel/Try Again/Label", "Panel/Main Menu/Label"}) {
        engine::GameObject* o = gm->GameOverScreen->FindChild(label);
        ASSERT_NE(o, nullptr) << label;
        EXPECT_FALSE(o->GetComponent<engine::Text>()->text.empty())
            << label << " is blank as the panel opens";
    }
}
