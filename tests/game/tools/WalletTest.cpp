// The wallet puzzle: turned over by one press, shaken by the next ones, emptied at the end.
#include <gtest/gtest.h>

#include "ItemPuzzleDesk.h"
#include "ItemPuzzleFixture.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "game/deskday/Item.h"
#include "game/tools/WalletMinigame.h"

using namespace game;

namespace {

// Fixture around one small hand-written scene, so the timing and counting rules can be checked
// without the shipped art. The last accepted press is read back through State(), the name of the
// animator state being played.
class Wallet : public game::testing::ItemPuzzleTest {
  protected:
    // Loading again inside one test starts from a fresh puzzle, so the pointer returned by an
    // earlier Load() must not be used afterwards. The collider at x = 6 gives the tests something
    // to hit that is not the wallet.
    WalletMinigame* Load() {
        h->LoadScene(std::string(R"({"name": "W", "objects": [)") + kCamera + R"(,
  {"name": "Puzzle", "components": [{"type": "WalletMinigame", "Wallet": "Puzzle/Wallet"}], "children": [
    {"name": "Wallet", "components": [
      {"type": "Animator", "states": [{"name": "Idle"}, {"name": "Rotate Wallet"}, {"name": "Shake Wallet"},
                                      {"name": "Finish Wallet"}]},
      {"type": "BoxCollider2D", "size": [4, 3]}, {"type": "WalletMinigameInteract"}]}]},
  {"name": "Elsewhere", "position": [6, 0, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}]}
]})");
        h->Step();
        return h->Find("Puzzle")->GetComponent<WalletMinigame>();
    }
    std::string State() {
        return h->Find("Puzzle/Wallet")->GetComponent<engine::Animator>()->GetCurrentStateName();
    }
};

// With health 2 the sequence is: one press turns the wallet, two presses shake it down to 0, and a
// fourth finishes it, which makes health + 2.
TEST_F(Wallet, NeedsHealthPlusTwoAcceptedPresses) {
    for (int health : {1, 2, 3}) {
        WalletMinigame* w = Load();
        w->health = health;
        Click({0, 0});
        EXPECT_EQ(w->phase, 1);
        EXPECT_EQ(State(), "Rotate Wallet");
        for (int shake = 0; shake < health; ++shake) {
            // Half a second is longer than the minimum gap between presses, so none of these
            // clicks is dropped.
            h->StepSeconds(0.5f);
            Click({0, 0});
            EXPECT_EQ(State(), "Shake Wallet") << "health " << health;
        }
        EXPECT_EQ(w->health, 0);
        // Running out of health does not end the puzzle by itself; one more accepted press has to
        // start the finishing state.
        EXPECT_FALSE(w->finished());
        h->StepSeconds(0.5f);
        Click({0, 0});
        EXPECT_EQ(State(), "Finish Wallet") << "health " << health;
    }
}

// If the three values are equally likely, 40 loads miss one of them about three times in ten
// million runs. The bounds are asserted first because health is then used as an index into four
// elements.
TEST_F(Wallet, HealthIsDrawnFromOneToThree) {
    bool seen[4] = {};
    for (int i = 0; i < 40; ++i) {
        WalletMinigame* w = Load();
        ASSERT_GE(w->health, 1);
        ASSERT_LE(w->health, 3);
        seen[w->health] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

TEST_F(Wallet, PressesCloserThanTheGapCountOnce) {
    WalletMinigame* w = Load();
    w->health = 3;
    Click({0, 0});
    h->StepSeconds(0.3f);
    Click({0, 0});
    EXPECT_EQ(w->health, 3) << "0.3 s after the turn: dropped";
    // This press comes 0.45 s after the accepted one but only 0.15 s after the dropped one. It
    // counts, so the wait runs from the last accepted press.
    h->StepSeconds(0.15f);
    Click({0, 0});
    EXPECT_EQ(w->health, 2) << "a dropped press does not restart the wait";
}

TEST_F(Wallet, OnlyPressesOnTheWalletCount) {
    WalletMinigame* w = Load();
    // The first click lands on the other collider, the second on empty space; both must leave the
    // wallet closed.
    Click({6, 0});
    Click({-6, 3});
    EXPECT_EQ(w->phase, 0);
    h->PointerMove(Screen({0, 0}));
    h->PointerDown(Screen({0, 0}), 1);
    h->Step();
    EXPECT_EQ(w->phase, 0) << "the secondary button is not a press on the wallet";
}

TEST_F(Wallet, AnEmptiedWalletIgnoresFurtherPresses) {
    WalletMinigame* w = Load();
    w->health = 1;
    // Health 1 needs exactly three presses: turn, shake, finish.
    for (int i = 0; i < 3; ++i) {
        Click({0, 0});
        h->StepSeconds(0.5f);
    }
    EXPECT_EQ(State(), "Finish Wallet");
    Click({0, 0});
    EXPECT_EQ(State(), "Finish Wallet");
    EXPECT_EQ(w->health, 0);
    h->StepSeconds(1.2f);
    EXPECT_TRUE(w->finished());
}

}  // namespace

namespace {

// Health stays as drawn here. The first press plus the four in the loop make five, enough for the
// largest draw of 3; with a smaller draw the surplus presses are ignored.
TEST_F(Wallet, TheShippedWalletTurnsShakesAndEmpties) {
    OpenShipped("WalletMinigame");
    h->Step();
    auto* w = h->Find("Puzzle")->GetComponent<WalletMinigame>();
    ASSERT_TRUE(w);
    h->StepSeconds(1.0f);
    Shot("wallet_0_open");
    const engine::Vec2 wallet = h->Find("Puzzle/Rig/Body")->transform().position().xy();
    Click(wallet);
    h->StepSeconds(0.5f);
    Shot("wallet_1_turned");
    EXPECT_FALSE(h->Find("Puzzle/Hint")) << "the hint goes at the first press";
    for (int press = 0; press < 4; ++press) {
        Click(wallet);
        h->StepSeconds(0.5f);
    }
    Shot("wallet_2_emptied");
    h->StepSeconds(1.0f);
    EXPECT_TRUE(w->finished());
}

}  // namespace

namespace {

using WalletOnDesk = minigames_testing::ItemPuzzleDesk;

TEST_F(WalletOnDesk, AnEmptiedWalletPaysOnceAndCannotBeOpenedAgain) {
    LoadItemDesk();
    MinigameTrigger* t = PlacePlayable(kWalletMinigame, -6, -3);
    DoubleClick({-6, -3});
    auto* w = Open<WalletMinigame>();
    ASSERT_TRUE(w) << "the wallet puzzle opens from its item";
    w->health = 2;
    // Read once and kept, because the puzzle closes itself during the presses and its objects
    // can't be asked afterwards.
    const engine::Vec2 wallet =
        Open<WalletMinigame>()->Wallet->FindChild("Body")->transform().position().xy();
    for (int press = 0; press < 6; ++press) {  // two more than needed: the extra ones change nothing
        Click(wallet);
        h->StepSeconds(0.45f);
    }
    h->StepSeconds(1.2f);
    EXPECT_FALSE(host->IsMinigameActive);
    EXPECT_EQ(Payments(), std::vector<int>{10});
    EXPECT_FALSE(t->Playable);
    EXPECT_EQ(stats->MinigamesComplated, 1);
    // The item still lies where it was, so this repeats the gesture that opened the puzzle, now
    // with Playable cleared.
    DoubleClick({-6, -3});
    EXPECT_FALSE(host->IsMinigameActive);
}

TEST_F(WalletOnDesk, AWalletLeftHalfShakenStaysPlayableAndStartsOverNextTime) {
    LoadItemDesk();
    MinigameTrigger* t = PlacePlayable(kWalletMinigame, -6, -3);
    DoubleClick({-6, -3});
    const engine::Vec2 wallet =
        Open<WalletMinigame>()->Wallet->FindChild("Body")->transform().position().xy();
    Click(wallet);
    h->StepSeconds(0.5f);
    // A press of the secondary button closes the puzzle without finishing it, so there is no
    // payment and the item stays playable.
    Click({0, 0}, 1);
    h->Step(2);
    EXPECT_FALSE(host->IsMinigameActive);
    EXPECT_TRUE(t->Playable);
    EXPECT_TRUE(Payments().empty());
    DoubleClick({-6, -3});
    ASSERT_TRUE(Open<WalletMinigame>());
    EXPECT_EQ(Open<WalletMinigame>()->phase, 0) << "a new wallet puzzle, closed again";
}

}  // namespace

namespace {

TEST_F(WalletOnDesk, TheWalletInThePuzzleIsTheOneOnTheDesk) {
    // TakenVariation -1 means the plain wallet; 0 is the first entry of Variations and must bring
    // the black front and back.
    struct Case {
        int variation;
        const char *front, *back;
    } cases[] = {{-1, "minigames/wallet_front", "minigames/wallet_back"},
                 {0, "minigames/wallet_front_black", "minigames/wallet_back_black"}};
    for (const Case& c : cases) {
        LoadItemDesk();
        MinigameTrigger* t = PlacePlayable(kWalletMinigame, -6, -3);
        auto* item = t->GetComponent<Item>();
        item->Variations = {engine::Sprite::Find("items/wallet_v1")};
        item->TakenVariation = c.variation;
        t->RunMinigame();
        h->Step();
        auto* w = Open<WalletMinigame>();
        ASSERT_TRUE(w && w->Face);
        EXPECT_EQ(w->Face->sprite->Name(), c.front);
        // Called directly instead of through a click, since only the faces matter here; the back
        // is checked after 0.4 s to give the turn time to reach it.
        w->WalletControl();
        h->StepSeconds(0.4f);
        EXPECT_EQ(w->Face->sprite->Name(), c.back) << "turned over";
        host->CloseMinigamePanel();
        h->Step();
    }
}

}  // namespace

namespace {

TEST_F(Wallet, APausedDeskIgnoresPresses) {
    WalletMinigame* w = Load();
    engine::Time::timeScale = 0;
    Click({0, 0});
    EXPECT_EQ(w->phase, 0);
    // timeScale is static and outlives the scene. Putting it back also lets the same click, now
    // accepted, show that only the pause had blocked it.
    engine::Time::timeScale = 1;
    Click({0, 0});
    EXPECT_EQ(w->phase, 1);
}

}  // namespace
