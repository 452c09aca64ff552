// The guard's badge: an item's puzzle, once asked for, solves itself with its usual reward.
#include <gtest/gtest.h>

#include "MinigameFixture.h"
#include "game/tools/CleaningMinigameTrigger.h"
#include "game/visitors/Human.h"

using namespace game;
using minigames_testing::kPuzzleRewards;
using minigames_testing::PuzzleDesk;
using minigames_testing::PuzzleReward;

namespace {

class GuardBadge : public PuzzleDesk {};

// Asked for by the secondary button, each kind either opens its panel (no badge) or is solved on
// the spot: paid, counted and marked as the played puzzle would be, with no panel and no risk.
TEST_F(GuardBadge, AnAskedForPuzzleIsSolvedOnTheSpotOnlyWithTheBadge) {
    for (bool badge : {false, true})
        for (const PuzzleReward& c : kPuzzleRewards) {
            SCOPED_TRACE(std::to_string(badge) + " kind " + std::to_string(c.kind));
            LoadDesk();
            gm->AutoMinigame = badge;
            MinigameTrigger* t = PlacePlayable(c.kind, 1, 1);
            engine::Ref<engine::GameObject> item = &t->gameObject();
            Click({1, 1}, 1);
            if (!badge) {
                EXPECT_TRUE(PanelShown());
                EXPECT_EQ(PuzzleInstances(), 1);
                EXPECT_TRUE(Payments().empty()) << "nothing is paid before the puzzle is played";
                EXPECT_TRUE(t->Playable);
                continue;
            }
            EXPECT_FALSE(PanelShown());
            EXPECT_FALSE(host->IsMinigameActive) << "the desk goes on at once";
            EXPECT_EQ(PuzzleInstances(), 0);
            EXPECT_EQ(Payments(), std::vector<int>{10});
            EXPECT_EQ(stats->MinigamesComplated, 1);
            EXPECT_FLOAT_EQ(stats->SecurityScore, c.security);
            EXPECT_FLOAT_EQ(stats->BlackMarketScore, c.blackMarket);
            EXPECT_FALSE(gm->IsGameOver) << "a bomb solved by the badge is always defused";
            h->StepSeconds(1.5f);
            EXPECT_EQ(item.get() == nullptr, c.removed);
            if (!item) continue;
            EXPECT_FALSE(t->Playable);
            EXPECT_FALSE(IndicatorShown(t));
            EXPECT_TRUE(Human::CleanCheck(*t->OwnItem())) << "the owner pays for a cleaned item";
            Click({1, 1}, 1);
            EXPECT_EQ(Payments(), std::vector<int>{10}) << "a solved puzzle pays once";
            EXPECT_EQ(stats->MinigamesComplated, 1);
        }
}

// Items without a playable puzzle stay as they are, badge or not.
TEST_F(GuardBadge, AnItemWithoutAPlayablePuzzleGivesNothing) {
    LoadDesk();
    gm->AutoMinigame = true;
    auto* closed = static_cast<CleaningMinigameTrigger*>(PlacePlayable(kCleaningMinigame, 1, 1));
    closed->CloseMinigame();
    Click({1, 1}, 1);
    EXPECT_TRUE(Payments().empty());
    EXPECT_EQ(stats->MinigamesComplated, 0);
}

}  // namespace
