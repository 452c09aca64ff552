// The bot meets the tutorial on a first start and plays it through injected input, step by step, to
// the ordinary desk; a step that never moves on makes it press "Skip tutorial".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RealGame.h"
#include "app/autoplay/Bot.h"
#include "app/autoplay/RunReport.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/TutorialManager.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/StatisticManager.h"
#include "game/presentation/Prefs.h"
#include "game/tools/MinigameManager.h"
#include "game/tools/MinigameTrigger.h"
#include "support/Harness.h"

namespace {

using game::TutorialManager;

// What the tutorial saw done, kept frame by frame while it runs (its flags go with its scene).
struct Seen {
    int lastStep = -1;
    bool rotate = false, handed = false, called = false, paid = false, sprayed = false, cleaned = false,
         peeled = false, marketeer = false;
    void Look() {
        const TutorialManager* t = TutorialManager::Running();
        if (!t) return;
        lastStep = t->Step;
        rotate |= t->Rotate;
        handed |= t->HumanItem;
        called |= t->HumanCalled;
        paid |= t->PayMoneyGetted;
        sprayed |= t->ThiefSprayyed;
        cleaned |= t->CleaningDone;
        peeled |= t->StickersDone;
        marketeer |= t->Marketeer && t->Marketeer->activeInHierarchy();
    }
};

int TutorialToggle() {
    return game::SettingsPrefs().GetInt(game::FileKeys::TutorialToggle.name, -1);
}

// Steps until the ordinary desk shows after the tutorial ran, looking at the tutorial every frame.
bool PlayToTheDesk(testing_support::RealGame& g, Seen& seen, int cap) {
    bool tutorialRan = false;
    return g.StepUntil(
        [&] {
            seen.Look();
            tutorialRan |= TutorialManager::Running() != nullptr;
            const game::GameManager* gm = game::GameManager::Instance;
            return tutorialRan && gm && !gm->Tutorial;
        },
        cap);
}

}  // namespace

TEST(TutorialBot, PlaysEveryStepOnAFirstStartAndGoesOnToTheDesk) {
    testing_support::RealGame g("tutorial-bot", 3);
    ASSERT_TRUE(g.ok());
    app::Bot::Get().Start(1);
    Seen seen;
    ASSERT_TRUE(PlayToTheDesk(g, seen, 30000)) << "the tutorial did not end; last step " << seen.lastStep;
    EXPECT_GT(seen.lastStep, TutorialManager::kLastStep) << "it closed through its last step, not a skip";
    // Each waiting step was passed by doing what it asks, not by anything else.
    const struct {
        const char* what;
        bool done;
    } done[] = {{"turned an item", seen.rotate},      {"handed a customer his item", seen.handed},
                {"called 55-017", seen.called},       {"tapped the money", seen.paid},
                {"sprayed the thief", seen.sprayed},  {"cleaned the item", seen.cleaned},
                {"peeled the stickers", seen.peeled}, {"met the black marketeer", seen.marketeer}};
    for (const auto& d : done) EXPECT_TRUE(d.done) << d.what;
    EXPECT_EQ(TutorialToggle(), 0);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
}

TEST(TutorialBot, AStepThatNeverMovesOnIsSkipped) {
    testing_support::RealGame g("tutorial-bot-stuck", 3);
    ASSERT_TRUE(g.ok());
    app::Bot::Get().Start(1);
    // No thief comes: step 12 waits for ever.
    ASSERT_TRUE(g.StepUntil([] { return TutorialManager::Running() != nullptr; }, 2000));
    TutorialManager::Instance->Thief = nullptr;
    Seen seen;
    ASSERT_TRUE(PlayToTheDesk(g, seen, 30000))
        << "the bot did not leave the tutorial; last step " << seen.lastStep;
    EXPECT_EQ(seen.lastStep, 12);
    EXPECT_EQ(TutorialToggle(), 0) << "skipping ends the tutorial as finishing does";
}

// The report follows the tutorial's steps as they come and calls it skipped when its scene is left
// before the closing step; a run without one reports null.
TEST(TutorialReport, ListsTheStepsAndTellsASkipFromAFinish) {
    const std::string scene = R"({"name": "T", "objects": [
  {"name": "Managers", "components": [{"type": "GameManager", "Tutorial": true},
                                      {"type": "TutorialManager", "Active": true}]}]})";
    struct Case {
        const char* name;
        std::vector<int> steps;
        bool skipped;
    } cases[] = {
        {"left at step 12", {0, 1, 2, 3, 12}, true},
        {"closed through step 22", {0, 1, 20, 21, 22}, false},
    };
    for (const Case& c : cases) {
        testing_support::Harness h(640, 360, false, 3);
        app::RunReport r;
        r.Begin(3, 1);
        EXPECT_TRUE(r.ToJson()["tutorial"].is_null()) << c.name;
        h.LoadScene(scene);
        for (int step : c.steps) {
            TutorialManager::Instance->Step = step;
            for (int i = 0; i < 3; ++i) {
                h.Step();
                r.Observe();
            }
        }
        h.LoadScene(R"({"name": "Next", "objects": []})");
        h.Step();
        r.Observe();
        const auto j = r.ToJson(false)["tutorial"];
        ASSERT_TRUE(j.is_object()) << c.name;
        EXPECT_EQ(j["steps"].get<std::vector<int>>(), c.steps) << c.name;
        EXPECT_EQ(j["skipped"].get<bool>(), c.skipped) << c.name;
        EXPECT_EQ(j["wall_ms"], 0.0) << c.name;
        EXPECT_GE(j["frames"].get<int>(), 3 * static_cast<int>(c.steps.size()) - 1) << c.name;
        EXPECT_TRUE(r.days().empty()) << c.name << ": the tutorial is not a campaign day";
    }
}

// The two puzzles the tutorial opens, opened on the shipped desk: the bot scrubs the item clean and
// carries every sticker to the board, and each puzzle closes won.
TEST(BotPuzzles, CleansTheItemAndPeelsTheSuitcase) {
    for (const char* item : {"items/Item49_TeddyBear", "items/Item54_Suitcase"}) {
        SCOPED_TRACE(item);
        testing_support::RealGame g("bot-puzzles", 5);
        ASSERT_TRUE(g.ok());
        engine::SceneManager::LoadNow("Game");
        g.Step(90);
        ASSERT_TRUE(game::MinigameManager::Instance);
        engine::GameObject* go = engine::GameObject::Instantiate(item, {1.5f, -2.2f, 4});
        auto* t = go->GetComponent<game::MinigameTrigger>();
        ASSERT_TRUE(t);
        t->OpenMinigame();
        g.Step();
        t->RunMinigame();
        ASSERT_TRUE(game::MinigameManager::Instance->IsMinigameActive);
        const int solvedBefore = game::StatisticManager::Instance->MinigamesComplated;
        app::Bot::Get().Start(1);
        EXPECT_TRUE(g.StepUntil([] { return !game::MinigameManager::Instance->IsMinigameActive; }, 3000));
        EXPECT_EQ(game::StatisticManager::Instance->MinigamesComplated, solvedBefore + 1)
            << "won, not closed";
        app::Bot::Get().Stop();
    }
}
