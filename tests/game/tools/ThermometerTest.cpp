// The anger gauge on the desk: it lags behind the customers' anger and only a full one ends the game.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/UI.h"
#include "game/deskday/GameManager.h"
#include "game/tools/Thermometer.h"
#include "support/Harness.h"

using namespace game;
using testing_support::Harness;

namespace {

TEST(Thermometer, LagsBehindAndEndsTheGameOnceWhenFull) {
    Harness h;
    h.LoadScene(R"({"objects": [
      {"name": "Manager", "components": [{"type": "GameManager", "Tutorial": true}]},
      {"name": "Gauge", "components": [{"type": "Thermometer", "Slider": "Gauge/Fill"}],
       "children": [{"name": "Fill", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
                                                     {"type": "Image", "fillAmount": 0}]}]}]})");
    GameManager* gm = GameManager::Instance;
    gm->Satisfaction = 1.5f;
    h.Step(1);
    EXPECT_FLOAT_EQ(gm->Satisfaction, 1) << "clamped";
    EXPECT_FALSE(gm->IsGameOver);
    h.Step(300);
    EXPECT_FALSE(gm->IsGameOver) << "0.003 a frame needs 334 frames to fill";
    h.Step(40);
    EXPECT_TRUE(gm->IsGameOver);
    EXPECT_TRUE(Thermometer::Instance->gameOvered);
}

// The anger gauge catches up a step a frame and stops on the anger level itself: it neither flickers
// round a level it has reached nor calls a gauge full that is not.
TEST(ThermometerSteps, TheGaugeSettlesOnTheAngerLevelAndOnlyAFullOneEndsTheGame) {
    struct Case {
        float from, to;
        bool over;
    } cases[] = {{0, 0.999f, false}, {0.5f, 0.2f, false}, {0.3f, 0.3015f, false}, {0.9f, 1, true}};
    for (const Case& c : cases) {
        Harness h;
        h.LoadScene(R"({"objects": [
          {"name": "Manager", "components": [{"type": "GameManager", "Tutorial": true}]},
          {"name": "Gauge", "components": [{"type": "Thermometer", "Slider": "Gauge/Fill"}],
           "children": [{"name": "Fill", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
                                                         {"type": "Image"}]}]}]})");
        auto* fill = h.Find("Gauge/Fill")->GetComponent<engine::Image>();
        fill->fillAmount = c.from;
        GameManager::Instance->Satisfaction = c.to;
        h.Step(400);
        EXPECT_FLOAT_EQ(fill->fillAmount, c.to) << c.from << " -> " << c.to;
        h.Step(1);
        EXPECT_FLOAT_EQ(fill->fillAmount, c.to) << "steady, " << c.from << " -> " << c.to;
        EXPECT_EQ(GameManager::Instance->IsGameOver, c.over) << c.from << " -> " << c.to;
        engine::Time::timeScale = 1;
    }
}

}  // namespace
