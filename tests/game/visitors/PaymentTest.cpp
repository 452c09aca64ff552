/*
 * Follows a payment from the bundle on the money spot to the balance on the display. Pay has
 * GameManager create a bundle, Tap sends a pointer press through the camera, and the bundle then
 * flies to the Banknote display, where its amount is added to Money and the statistics. The
 * remaining tests cover pausing, the single game over on a negative balance, and the row that
 * untapped bundles form. The global time scale is shared between tests, so TearDown puts it back.
 */
#include <gtest/gtest.h>

#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "game/deskday/GameManager.h"
#include "game/persistence/StatisticManager.h"
#include "game/visitors/Banknote.h"
#include "game/visitors/PayMoney.h"
#include "support/Harness.h"

using namespace game;
using testing_support::Harness;

namespace {

const char* kScene = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Manager", "components": [{"type": "GameManager", "Tutorial": true, "PayMoneyObject": "Bundle",
                                      "MoneyPos": "Money Pos", "GameOverScreen": "Over"}, {"type": "StatisticManager"}]},
  {"name": "Over", "active": false},
  {"name": "Money Pos", "position": [-3, 0, 0]},
  {"name": "Display", "position": [3, 0, 5], "components": [{"type": "Banknote", "Text": "Display/Label"}],
   "children": [{"name": "Label", "components": [{"type": "TextRenderer"}]}]}
]})";

const char* kBundle = R"({"name": "Bundle", "components": [
  {"type": "PayMoney", "Text": "Label", "Speed": 6}, {"type": "BoxCollider2D", "size": [1, 0.6]}],
  "children": [{"name": "Label", "components": [{"type": "TextRenderer"}]}]})";

class Payments : public ::testing::Test {
  protected:
    // The template is written before the scene is loaded because the scene's GameManager refers to
    // it by name.
    void SetUp() override {
        h.WriteTemplate("Bundle", kBundle);
        h.LoadScene(kScene);
        h.Step();
    }
    void TearDown() override { engine::Time::timeScale = 1; }
    // Several bundles can be waiting at once, so this relies on the search listing the newest one
    // last.
    PayMoney* Pay(int amount) {
        GameManager::Instance->CreateMoney(amount);
        auto all = engine::GameObject::FindObjectsOfType<PayMoney>();
        return all.back();
    }
    // The press goes to the bundle's place on screen, and a frame runs between down and up so the
    // press is seen.
    void Tap(PayMoney* p) {
        engine::Vec2 screen = engine::Camera::main()->WorldToScreenPoint(p->transform().position());
        h.PointerDown(screen);
        h.Step();
        h.PointerUp(screen);
    }
    Harness h;
};

}  // namespace

TEST_F(Payments, TappedBundleFliesAndBooksOnArrivalIgnoringDepth) {
    PayMoney* p = Pay(1234);
    EXPECT_EQ(p->gameObject().FindChild("Label")->GetComponent<engine::TextRenderer>()->text, "+1234");
    h.Step(30);
    EXPECT_FLOAT_EQ(GameManager::Instance->Money, 0) << "an untapped bundle is never booked";
    // The bundle is destroyed on arrival. This reference then turns false, while p must no longer
    // be used.
    engine::Ref<engine::GameObject> obj = &p->gameObject();
    Tap(p);
    EXPECT_TRUE(p->move);
    EXPECT_TRUE(p->GetComponent<engine::Collider2D>()->isTrigger());
    // The path is 6 across and 5 deep, about 7.8 units, or 1.3 seconds at speed 6.
    h.StepSeconds(1.5f);  // about 7.8 units in 3D at 6 a second; it books once x and y are within 0.2
    EXPECT_FALSE(obj);
    EXPECT_FLOAT_EQ(GameManager::Instance->Money, 1234);
    EXPECT_EQ(StatisticManager::Instance->MoneyEarned, 1234);
    h.Step(7);
    EXPECT_EQ(h.Find("Display/Label")->GetComponent<engine::TextRenderer>()->text, "1,234");
}

TEST_F(Payments, ZeroPaymentShowsPlusZeroAndPausedBundlesStandStill) {
    PayMoney* p = Pay(0);
    EXPECT_EQ(p->gameObject().FindChild("Label")->GetComponent<engine::TextRenderer>()->text, "+0");
    Tap(p);
    // Paused right after the tap, the bundle is already on its way, so standing still is due to
    // the time scale alone.
    engine::Time::timeScale = 0;
    engine::Vec3 before = p->transform().position();
    h.Step(30);
    EXPECT_EQ(p->transform().position(), before);
    engine::Time::timeScale = 1;
    h.StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(GameManager::Instance->Money, 0);
}

TEST_F(Payments, NegativeBalanceEndsTheGameOnceWithinATenth) {
    GameManager::Instance->Money = -5;
    h.StepSeconds(0.1f);
    EXPECT_TRUE(GameManager::Instance->IsGameOver);
    EXPECT_TRUE(Banknote::Instance->onceGameOver);
    // The balance is still -5, so only the onceGameOver mark keeps the display from ending the
    // game again.
    GameManager::Instance->IsGameOver = false;
    engine::Time::timeScale = 1;
    h.StepSeconds(0.5f);
    EXPECT_FALSE(GameManager::Instance->IsGameOver) << "only once";
}

// Later bundles line up to the left of the money spot at x = -3: the second at -4.1 or less, the
// third at -5.2 or less.
TEST_F(Payments, BundlesWaitingToBeTappedLieSideBySide) {
    // The day's starting money and a puzzle's reward arrive before either is tapped.
    PayMoney* first = Pay(80);
    PayMoney* second = Pay(100);
    PayMoney* third = Pay(5);
    const auto x = [](PayMoney* p) { return p->transform().position().x; };
    EXPECT_FLOAT_EQ(x(first), -3) << "the first lies on the money spot";
    EXPECT_LE(x(second), x(first) - 1.1f) << "no overlap with a bundle 1.1 wide";
    EXPECT_LE(x(third), x(second) - 1.1f);
    EXPECT_FLOAT_EQ(second->transform().position().y, first->transform().position().y);
    // Once the first is tapped away, its spot is free again.
    Tap(first);
    h.StepSeconds(2);
    // The other two still wait, yet the new bundle takes the freed spot instead of joining the end
    // of the row.
    EXPECT_FLOAT_EQ(x(Pay(7)), -3);
}
