// The strip on the puzzle panel shows that the desk goes on while a puzzle is open: the clock, the
// items on the belt (red when the next wave will charge them) and the most impatient customer.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Incoming.h"
#include "game/deskday/Item.h"
#include "game/deskday/Timer.h"
#include "game/presentation/GameCanvas.h"
#include "game/tools/DeskWatch.h"
#include "game/tools/MinigameManager.h"
#include "game/tools/MinigameTrigger.h"
#include "game/visitors/Human.h"
#include "support/ShippedScene.h"

using namespace game;

namespace {

class PuzzleDeskWatch : public game::testing::ShippedScene {
  protected:
    void SetUp() override {
        ShippedScene::SetUp();
        Open("Game");
        h->StepSeconds(1);
        gm = GameManager::Instance;
        ASSERT_NE(gm, nullptr);
        Timer::Instance->Active = false;  // the test sets the clock
        // A puzzle is opened from an item on the desk.
        engine::GameObject* go = gm->Categorizer.Items.at(54)->Instantiate({0, -1.5f, 4});
        auto* t = go->GetComponent<MinigameTrigger>();
        h->Step();
        t->RunMinigame();
        h->Step(2);
        ASSERT_TRUE(MinigameManager::Instance->IsMinigameActive);
        watch = engine::GameObject::FindObjectOfType<DeskWatch>();
        ASSERT_NE(watch, nullptr) << "the strip shows with the panel";
    }
    GameManager* gm = nullptr;
    DeskWatch* watch = nullptr;
};

}  // namespace

TEST_F(PuzzleDeskWatch, TheBeltTurnsRedWhenTheNextWaveWillChargeIt) {
    gm->SelectedDifficultyGenerator.NewItemTime = 10;
    Timer::Instance->TotalSecond = 125;
    Timer::Instance->Active = true;
    struct Case {
        int passing;
        bool itemOnBelt, warning;
    } cases[] = {{2, true, false}, {5, true, true}, {9, true, true}, {9, false, false}, {10, true, false}};
    Item* riding = nullptr;
    for (const Case& c : cases) {
        Timer::Instance->PassingTime = c.passing;
        if (c.itemOnBelt && !riding) {
            riding = gm->Categorizer.Items.at(3)->Instantiate({0, -4.1f, 4})->GetComponent<Item>();
            h->Step(3);
        } else if (!c.itemOnBelt && riding) {
            engine::GameObject::Destroy(&riding->gameObject());
            riding = nullptr;
            h->Step(8);  // the belt's clean-up forgets it
        }
        h->Step();
        const DeskWatch::State s = watch->Read();
        EXPECT_EQ(s.onBelt, c.itemOnBelt ? 1 : 0) << c.passing;
        EXPECT_EQ(s.beltWarning, c.warning) << "second " << c.passing;
        EXPECT_EQ(watch->BeltText->text, std::to_string(s.onBelt));
        EXPECT_EQ(watch->ClockText->text, "02:05");
    }
}

// The day runs on under the puzzle: the first customer comes and waits, and the strip follows the
// patience of whoever would leave first, red once it runs low.
TEST_F(PuzzleDeskWatch, TheCustomerWhoLeavesFirstShowsAndTurnsRedWhenImpatient) {
    EXPECT_FALSE(watch->Patience->activeSelf()) << "nobody waits yet";
    Timer::Instance->Active = true;
    gm->Money = 10000;  // the waves charge what is left on the belt meanwhile; no game over here
    auto lowest = [] {
        float v = -1;
        for (const Human* hu : engine::GameObject::FindObjectsOfType<Human>())
            if (hu->IsWaiting()) v = v < 0 ? hu->sliderValue : std::min(v, hu->sliderValue);
        return v;
    };
    int frames = 0;
    while (lowest() < 0 && frames++ < 60 * 60) {
        if (GameCanvas::instance && GameCanvas::instance->TipShown()) GameCanvas::instance->CloseTip();
        h->Step();
    }
    ASSERT_GE(lowest(), 0) << "a customer came while the puzzle was open";
    bool sawCalm = false, sawLow = false;
    for (int i = 0; i < 60 * 300 && !sawLow; ++i) {
        if (GameCanvas::instance && GameCanvas::instance->TipShown()) GameCanvas::instance->CloseTip();
        h->Step();
        const float v = lowest();
        if (v < 0) break;
        ASSERT_TRUE(watch->Patience->activeSelf());
        EXPECT_NEAR(watch->Read().patience, v, 1e-4f);
        const bool red = watch->PatienceFill->color.g < 0.5f;
        EXPECT_EQ(red, v <= watch->LowPatience) << v;
        if (red && !sawLow && Shots()) engine::Engine::SaveScreenshot("/tmp/desk_watch_low.png");
        (red ? sawLow : sawCalm) = true;
    }
    EXPECT_TRUE(sawCalm && sawLow) << "the bar ran from calm to low";
}
