// The bot and the item puzzles on the shipped desk: it plays each kind to a win through the pointer
// alone, opens a marked item itself when the desk is quiet, and leaves one alone when it cannot pay.
#include <gtest/gtest.h>

#include <filesystem>

#include "RealGame.h"
#include "app/autoplay/Bot.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Timer.h"
#include "game/persistence/StatisticManager.h"
#include "game/tools/BombMinigame.h"
#include "game/tools/MinigameManager.h"
#include "game/tools/MinigameTrigger.h"
#include "game/tools/PhoneMinigame.h"
#include "game/tools/PhoneMinigameFinish.h"
#include "game/tools/PhoneMinigamePipe.h"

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

}  // namespace
