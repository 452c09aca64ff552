// Each shipped puzzle opened on the shipped desk, drawn to <build>/screenshots/puzzle_*.png to be
// looked at: the panel must show the puzzle's pieces over the desk.
#include <gtest/gtest.h>

#include <filesystem>

#include "RealGame.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "game/deskday/GameManager.h"
#include "game/tools/BombMinigame.h"
#include "game/tools/Minigame.h"
#include "game/tools/MinigameManager.h"
#include "game/tools/MinigameTrigger.h"
#include "game/tools/PhoneMinigame.h"
#include "game/tools/PhoneMinigameBird.h"
#include "game/tools/SuitcaseMinigame.h"
#include "game/tools/SuitcaseMinigameArea.h"
#include "game/tools/SuitcaseMinigameSticker.h"

namespace fs = std::filesystem;
using namespace game;

namespace {

// One picture to take: the item to spawn, the PNG to write, and the state to bring the puzzle into
// first. The last two flags default to false, so a row ends at the last one it needs: {item, file,
// false, true} is a flight, {item, file, false, false, true} a solved puzzle.
struct Shot {
    const char* item;
    const char* file;
    bool bombPhase;       // show the bomb under the case
    bool flight = false;  // the phone's bird kept flying for a while
    bool won = false;     // the puzzle solved, its result rising
};

TEST(PuzzleScreenshots, EachPuzzleOpensOverTheShippedDesk) {
    const fs::path dir = fs::path(CLAIMDESK_ASSET_DIR).parent_path() / "screenshots";
    fs::create_directories(dir);
    // An item may stand here several times, once for each state, but the file names must differ or
    // a later shot overwrites an earlier one.
    const Shot shots[] = {{"items/Item63_MysteriousLockedBox", "puzzle_bomb_lock.png", false},
                          {"items/Item63_MysteriousLockedBox", "puzzle_bomb_cables.png", true},
                          {"items/Item49_TeddyBear", "puzzle_cleaning.png", false},
                          {"items/Item10_Sunglasses", "puzzle_cleaning_wide.png", false},
                          {"items/Item59_GardenGnome", "puzzle_cleaning_tall.png", false},
                          {"items/Item23_BabyShoe", "puzzle_cleaning_round.png", false},
                          {"items/Item26_Smartphone", "puzzle_phone.png", false},
                          {"items/Item26_Smartphone", "puzzle_phone_flight.png", false, true},
                          {"items/Item63_MysteriousLockedBox", "puzzle_bomb_won.png", false, false, true},
                          {"items/Item06_ExpiredPassport", "puzzle_signature.png", false},
                          {"items/Item54_Suitcase", "puzzle_suitcase.png", false},
                          {"items/Item54_Suitcase", "puzzle_suitcase_won.png", false, false, true},
                          {"items/Item43_Wallet", "puzzle_wallet.png", false}};
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.file);
        // A new game for each shot: its destructor shuts the engine down and removes its data
        // folder, so no open puzzle carries over into the next picture.
        testing_support::RealGame g("puzzles", 5);
        ASSERT_TRUE(g.ok());
        engine::SceneManager::LoadNow("Game");
        g.Step(90);
        ASSERT_TRUE(MinigameManager::Instance);
        engine::GameObject* item = engine::GameObject::Instantiate(s.item, {1.5f, -2.2f, 4});
        auto* t = item->GetComponent<MinigameTrigger>();
        ASSERT_TRUE(t);
        // Opening takes two calls with a frame between them: the trigger must report itself
        // playable before the puzzle is run.
        t->OpenMinigame();
        g.Step();
        EXPECT_TRUE(t->Playable);
        t->RunMinigame();
        ASSERT_TRUE(MinigameManager::Instance->IsMinigameActive);
        g.Step(40);
        if (s.bombPhase) {
            auto* bomb = engine::GameObject::FindObjectOfType<BombMinigame>();
            ASSERT_TRUE(bomb);
            // Swaps the two objects by hand instead of solving the lock, which is enough for a
            // picture.
            bomb->Case->SetActive(false);
            bomb->Bomb->SetActive(true);
            g.Step(40);
        }
        if (s.flight) {
            auto* phone = engine::GameObject::FindObjectOfType<PhoneMinigame>();
            ASSERT_TRUE(phone);
            auto* bird = phone->Bird->GetComponent<engine::Rigidbody2D>();
            // The flight is started by setting its state directly. The body must be dynamic for
            // the bird to fall and for the lift below to carry it.
            phone->IsPlaying = true;
            bird->bodyType = engine::RigidbodyType2D::Dynamic;
            phone->Mark->SetActive(false);
            // A steady hand: lift whenever the bird sinks below the middle.
            for (int i = 0; i < 200 && phone->IsPlaying; ++i) {
                // Both conditions are needed. At y = -0.5 and still falling the bird gets its
                // lift; while it rises again from there it gets none, or the lift would be renewed
                // on each frame below -0.3.
                if (phone->Bird->transform().position().y < -0.3f && bird->velocity().y < 0)
                    bird->SetVelocity({0, PhoneMinigameBird::kLift});
                g.Step();
            }
        }
        if (s.won) {
            if (auto* suitcase = engine::GameObject::FindObjectOfType<SuitcaseMinigame>()) {
                // The stickers stuck to the board first, as a player leaves them.
                auto* board = engine::GameObject::FindObjectOfType<SuitcaseMinigameArea>();
                ASSERT_TRUE(board);
                const engine::Vec3 b = board->transform().position();
                float dy = 1.2f;
                for (auto* sticker : engine::GameObject::FindObjectsOfType<SuitcaseMinigameSticker>()) {
                    const engine::Vec3 p = sticker->transform().position();
                    // With dy going 1.2, 0.4, -0.4, -1.2, the first two stickers go left of the
                    // middle and the next two right. Each keeps its own z, so its depth does not
                    // change.
                    sticker->transform().SetPosition({b.x + (dy > 0 ? -0.6f : 0.6f), b.y + dy, p.z});
                    dy -= 0.8f;
                }
                suitcase->Win();
            } else if (auto* any = engine::GameObject::FindObjectOfType<Minigame>())
                any->Win();
            // A short wait only, to catch the result on its way up.
            g.Step(20);
        }
        // The picture is drawn here explicitly, after the last step, so the file shows the state
        // just reached. A failed save is an EXPECT, so the remaining shots are still taken.
        engine::RenderSystem::RenderFrame();
        EXPECT_TRUE(engine::Engine::SaveScreenshot((dir / s.file).string()));
    }
}

}  // namespace
