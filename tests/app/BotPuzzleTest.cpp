// The bot and the item puzzles on the shipped desk: it plays each kind to a win through the pointer
// alone, opens a marked item itself when the desk is quiet, and leaves one alone when it cannot pay.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "RealGame.h"
#include "app/autoplay/Bot.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/Timer.h"
#include "game/persistence/StatisticManager.h"
#include "game/tools/BombMinigame.h"
#include "game/tools/MinigameManager.h"
#include "game/tools/MinigameTrigger.h"
#include "game/tools/PhoneMinigame.h"
#include "game/tools/PhoneMinigameFinish.h"
#include "game/tools/PhoneMinigamePipe.h"
#include "game/visitors/Human.h"
#include "game/visitors/Thief.h"
#include "support/ProgramRun.h"

namespace fs = std::filesystem;
using game::MinigameManager;

namespace {

constexpr engine::Vec3 kOnDesk{1.5f, -2.2f, 4};

// The desk a few seconds into day 1, the item lying on it with its puzzle marked.
game::MinigameTrigger* PutOnDesk(testing_support::RealGame& g, const char* item) {
    engine::SceneManager::LoadNow("Game");
    g.Step(90);
    if (!MinigameManager::Instance || !game::GameManager::Instance) return nullptr;
    // No second wave: the first one's items may lie on the belt without calling the bot away.
    game::GameManager::Instance->SelectedDifficultyGenerator.NewItemTime = 1000;
    engine::GameObject* go = engine::GameObject::Instantiate(item, kOnDesk);
    auto* t = go->GetComponent<game::MinigameTrigger>();
    if (!t) return nullptr;
    t->OpenMinigame();
    g.Step();
    return t;
}

void Shoot(const std::string& file) {
    const fs::path dir = fs::path(CLAIMDESK_ASSET_DIR).parent_path() / "screenshots";
    fs::create_directories(dir);
    engine::RenderSystem::RenderFrame();
    engine::Engine::SaveScreenshot((dir / file).string());
}

// The bomb's case already open: the cables to cut in the order its display shows.
void OpenTheCase() {
    auto* bomb = engine::GameObject::FindObjectOfType<game::BombMinigame>();
    ASSERT_TRUE(bomb);
    bomb->Phase1 = true;
    bomb->Case->SetActive(false);
    bomb->Bomb->SetActive(true);
}

// The course at its steepest: each gap as far up or down as pipes go, the next one the other way.
void SteepCourse() {
    float side = 1;
    for (auto* pipe : engine::GameObject::FindObjectsOfType<game::PhoneMinigamePipe>()) {
        if (dynamic_cast<game::PhoneMinigameFinish*>(pipe)) continue;
        pipe->transform().localPosition.y = side * game::PhoneMinigamePipe::kRange;
        side = -side;
    }
}

struct Kind {
    const char* name;
    const char* item;
    int kind;
    void (*arrange)() = nullptr;  // the puzzle's pieces set up for the case, once it has started
    int shotAfter = 60;           // frames of play before the picture
};

// Opened on the desk, then left to the bot: it ends won, never lost, and the item is paid for.
TEST(BotPuzzles, SolvesEveryKind) {
    const Kind kinds[] = {
        {"bomb lock", "items/Item63_MysteriousLockedBox", game::kBombMinigame},
        {"bomb cables", "items/Item63_MysteriousLockedBox", game::kBombMinigame, OpenTheCase},
        {"cleaning", "items/Item49_TeddyBear", game::kCleaningMinigame},
        {"phone flight", "items/Item26_Smartphone", game::kPhoneMinigame, nullptr, 300},
        {"phone flight, steep", "items/Item26_Smartphone", game::kPhoneMinigame, SteepCourse, 300},
        {"wallet", "items/Item43_Wallet", game::kWalletMinigame},
        {"signature", "items/Item06_ExpiredPassport", game::kSignatureMinigame},
        {"suitcase", "items/Item54_Suitcase", game::kSuitcaseMinigame},
    };
    for (const Kind& k : kinds) {
        for (uint32_t seed : {5u, 6u, 7u}) {
            SCOPED_TRACE(std::string(k.name) + ", seed " + std::to_string(seed));
            testing_support::RealGame g("bot-puzzles", seed);
            ASSERT_TRUE(g.ok());
            // The bomb's item leaves the desk once defused.
            const engine::Ref<game::MinigameTrigger> t(PutOnDesk(g, k.item));
            ASSERT_TRUE(t);
            t->RunMinigame();
            MinigameManager* host = MinigameManager::Instance;
            ASSERT_TRUE(host->IsMinigameActive);
            ASSERT_EQ(host->OpenKind(), k.kind);
            if (k.arrange) {
                g.Step(2);
                k.arrange();
            }
            const int solvedBefore = game::StatisticManager::Instance->MinigamesComplated;
            app::Bot::Get().verbose = getenv("BOT_VERBOSE") != nullptr;
            app::Bot::Get().Start(1);
            const int64_t shootAt = seed == 5 ? engine::Time::frameCount + k.shotAfter : -1;
            EXPECT_TRUE(g.StepUntil(
                [&] {
                    // Mid-puzzle, to be looked at.
                    if (engine::Time::frameCount == shootAt && host->IsMinigameActive)
                        Shoot(std::string("bot_puzzle_") + k.name + ".png");
                    return !host->IsMinigameActive;
                },
                3000));
            app::Bot::Get().Stop();
            EXPECT_EQ(game::StatisticManager::Instance->MinigamesComplated, solvedBefore + 1)
                << "won, not left";
            EXPECT_FALSE(game::GameManager::Instance->IsGameOver);
            EXPECT_FALSE(t && t->Playable) << "the item's puzzle is done";
        }
    }
}

// The bot left alone on the desk with a marked item: it opens the puzzle itself, by the secondary
// button, only when the puzzle can be done before the day ends and before the belt's items are lost.
// The guard's badge solves a puzzle on the spot, so then it always pays.
TEST(BotPuzzles, OpensAMarkedItemOnlyWhenItCanPayOff) {
    struct Case {
        const char* name;
        const char* item;
        float newItemTime;  // clock seconds between waves
        int secondsLeft;    // 0: the day as it runs
        bool badge;
        bool solves;
    } cases[] = {
        {"a quiet desk, the day ahead", "items/Item43_Wallet", 1000, 0, false, true},
        {"the day about to end", "items/Item43_Wallet", 1000, 5, false, false},
        {"a long flight with a wave due in a few seconds", "items/Item26_Smartphone", 6, 0, false, false},
        {"the same flight with the badge", "items/Item26_Smartphone", 6, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::RealGame g("bot-puzzle-choice", 5);
        ASSERT_TRUE(g.ok());
        const engine::Ref<game::MinigameTrigger> t(PutOnDesk(g, c.item));
        ASSERT_TRUE(t);
        game::GameManager::Instance->SelectedDifficultyGenerator.NewItemTime = c.newItemTime;
        game::GameManager::Instance->AutoMinigame = c.badge;
        if (c.secondsLeft) game::Timer::Instance->TotalSecond = c.secondsLeft;
        MinigameManager* host = MinigameManager::Instance;
        game::StatisticManager* stats = game::StatisticManager::Instance;
        const int solvedBefore = stats->MinigamesComplated;
        app::Bot::Get().Start(1);
        bool opened = false;
        g.StepUntil(
            [&] {
                opened |= host->IsMinigameActive;
                return stats->MinigamesComplated > solvedBefore && !host->IsMinigameActive;
            },
            c.solves ? 1800 : 240);
        app::Bot::Get().Stop();
        EXPECT_EQ(stats->MinigamesComplated, solvedBefore + (c.solves ? 1 : 0));
        if (!c.solves) {
            EXPECT_FALSE(opened) << "left alone, not opened and given up";
        }
        EXPECT_FALSE(game::GameManager::Instance->IsGameOver);
    }
}

// The next wave comes while the flight is still on, the belt's items still lie there: the bot leaves
// the puzzle for the belt, which costs nothing, and the phone keeps its puzzle for later.
TEST(BotPuzzles, LeavesAnOpenPuzzleForTheBelt) {
    testing_support::RealGame g("bot-puzzle-leave", 5);
    ASSERT_TRUE(g.ok());
    const engine::Ref<game::MinigameTrigger> t(PutOnDesk(g, "items/Item26_Smartphone"));
    ASSERT_TRUE(t);
    const int passing = game::Timer::Instance->PassingTime;
    ASSERT_GT(passing, 0);
    // The next wave in four seconds.
    game::GameManager::Instance->SelectedDifficultyGenerator.NewItemTime = static_cast<float>(passing + 4);
    t->RunMinigame();
    MinigameManager* host = MinigameManager::Instance;
    ASSERT_TRUE(host->IsMinigameActive);
    const int solvedBefore = game::StatisticManager::Instance->MinigamesComplated;
    app::Bot::Get().Start(1);
    EXPECT_TRUE(g.StepUntil([&] { return !host->IsMinigameActive; }, 600));
    app::Bot::Get().Stop();
    EXPECT_EQ(game::StatisticManager::Instance->MinigamesComplated, solvedBefore);
    EXPECT_FALSE(game::GameManager::Instance->IsGameOver);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->Playable) << "left, not lost";
}

// A thief comes to the counter during the flight: the bot leaves the puzzle at once and sprays him.
TEST(BotPuzzles, LeavesAnOpenPuzzleForAThief) {
    testing_support::RealGame g("bot-puzzle-thief", 5);
    ASSERT_TRUE(g.ok());
    const engine::Ref<game::MinigameTrigger> t(PutOnDesk(g, "items/Item26_Smartphone"));
    ASSERT_TRUE(t);
    t->RunMinigame();
    MinigameManager* host = MinigameManager::Instance;
    ASSERT_TRUE(host->IsMinigameActive);
    app::Bot::Get().Start(1);
    g.Step(60);
    ASSERT_TRUE(host->IsMinigameActive) << "still flying";
    game::GameManager* gm = game::GameManager::Instance;
    ASSERT_TRUE(gm->ThiefPrefab);
    ASSERT_FALSE(gm->HumanPoints.empty());
    engine::GameObject* anchor = gm->HumanPoints.back().get();
    ASSERT_TRUE(anchor);
    engine::GameObject* thief = gm->ThiefPrefab->Instantiate(anchor->transform().position(), 0);
    thief->transform().SetParent(&anchor->transform(), false);
    thief->transform().localPosition = {0, 0, 0};
    const engine::Ref<game::Thief> who(thief->GetComponent<game::Thief>());
    ASSERT_TRUE(who);
    EXPECT_TRUE(g.StepUntil([&] { return !host->IsMinigameActive; }, 30)) << "left within half a second";
    EXPECT_TRUE(g.StepUntil([&] { return !who || who->health < 1; }, 600)) << "then sprayed";
    app::Bot::Get().Stop();
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->Playable) << "the phone keeps its puzzle for later";
}

// A customer waits for an item that lies on the desk still dirty: the bot cleans it before it hands
// it over, so the customer pays for it.
TEST(BotPuzzles, CleansAWantedItemBeforeHandingItOver) {
    testing_support::RealGame g("bot-puzzle-clean-first", 5);
    ASSERT_TRUE(g.ok());
    const engine::Ref<game::MinigameTrigger> t(PutOnDesk(g, "items/Item49_TeddyBear"));
    ASSERT_TRUE(t);
    game::Human* customer = nullptr;
    ASSERT_TRUE(g.StepUntil(
        [&] {
            for (game::Human* h : engine::GameObject::FindObjectsOfType<game::Human>())
                if (h->IsWaiting()) customer = h;
            return customer != nullptr;
        },
        3600))
        << "a customer comes to the counter";
    const engine::Ref<game::Human> who(customer);
    customer->TargetItem = t->GetComponent<game::Item>();
    game::StatisticManager* stats = game::StatisticManager::Instance;
    const int solvedBefore = stats->MinigamesComplated, paidBefore = stats->TrueItem;
    app::Bot::Get().Start(1);
    bool cleanedFirst = false;
    EXPECT_TRUE(g.StepUntil(
        [&] {
            if (stats->MinigamesComplated > solvedBefore && t) cleanedFirst = true;
            return !t;
        },
        1800))
        << "handed over";
    app::Bot::Get().Stop();
    EXPECT_TRUE(cleanedFirst) << "cleaned while it still lay on the desk";
    EXPECT_EQ(stats->TrueItem, paidBefore + 1) << "the customer paid for it";
}

// A first start and day 1 on difficulty 1: the bot opens puzzles of its own accord besides the
// tutorial's, and the recording of that run replays to the same state after every frame and to the
// same report.
TEST(BotPuzzles, ACampaignThatOpensPuzzlesReplaysFrameForFrame) {
    testing_support::RunFolder dir("bot-puzzle-replay");
    const std::string common = " --headless --days 1 --frames 40000";
    std::string out;
    ASSERT_EQ(
        testing_support::RunProgram(CLAIMDESK_BINARY,
                                    "--autoplay --bot-log --difficulty 1 --seed 3" + common + " --record " +
                                        (dir / "day.jsonl") + " --report " + (dir / "a.json") + " --trace " +
                                        (dir / "a.trace") + " --data-dir " + (dir / "d1"),
                                    &out),
        0)
        << out;
    size_t opened = 0;
    for (size_t at = out.find("opens the "); at != std::string::npos; at = out.find("opens the ", at + 1))
        opened += out.compare(at, 20, "opens the journal") != 0;
    EXPECT_GE(opened, 2u) << "the bot opened puzzles on the day:\n" << out;
    ASSERT_EQ(testing_support::RunProgram(CLAIMDESK_BINARY,
                                          "--headless --replay " + (dir / "day.jsonl") + " --report " +
                                              (dir / "b.json") + " --trace " + (dir / "b.trace") +
                                              " --data-dir " + (dir / "d2"),
                                          &out),
              0)
        << out;
    const std::string ta = testing_support::Slurp(dir / "a.trace");
    ASSERT_FALSE(ta.empty());
    EXPECT_EQ(testing_support::FirstDifference(ta, testing_support::Slurp(dir / "b.trace")), "");
    auto a = nlohmann::json::parse(testing_support::Slurp(dir / "a.json"));
    auto b = nlohmann::json::parse(testing_support::Slurp(dir / "b.json"));
    for (auto* r : {&a, &b}) {
        for (auto& day : (*r)["days"]) day.erase("wall_ms");
        if ((*r)["tutorial"].is_object()) (*r)["tutorial"].erase("wall_ms");
    }
    EXPECT_EQ(a, b);
}

}  // namespace
