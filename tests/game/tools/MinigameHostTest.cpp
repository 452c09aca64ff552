// The puzzle host and the item triggers: opening by pointer, closing, rewards, the bomb's game over.
#include <gtest/gtest.h>

#include "MinigameFixture.h"
#include "engine/Random.h"
#include "game/deskday/Sticker.h"
#include "game/deskday/StickerManager.h"
#include "game/deskday/TutorialManager.h"
#include "game/tools/BombMinigameTrigger.h"
#include "game/tools/CleaningMinigameTrigger.h"
#include "game/tools/PhoneMinigameTrigger.h"
#include "game/tools/SuitcaseMinigameTrigger.h"
#include "game/tools/WalletMinigameTrigger.h"
#include "game/visitors/Human.h"

using namespace game;
using minigames_testing::kPuzzleRewards;
using minigames_testing::PuzzleDesk;
using minigames_testing::PuzzleReward;

namespace {

class MinigameHost : public PuzzleDesk {};

TEST_F(MinigameHost, SecondaryPressOverAPlayableItemOpensItsPuzzleInTheArea) {
    LoadDesk();
    MinigameTrigger* t = PlacePlayable(kPhoneMinigame, 2, 1);
    EXPECT_TRUE(IndicatorShown(t));
    // Button 1 is the secondary one, and a single press of it is enough to open.
    Click({2, 1}, 1);
    EXPECT_TRUE(host->IsMinigameActive);
    EXPECT_TRUE(PanelShown());
    ASSERT_EQ(PuzzleInstances(), 1);
    // The kind is the index into MinigameObjects, so the phone opens entry 2.
    EXPECT_EQ(host->MinigameArea->transform().GetChild(0)->name, "Puzzle2");
    EXPECT_EQ(host->PhoneItem.get(), t);
}

// Presses (seconds apart) over the item; only a pair within 0.3 s opens it.
TEST_F(MinigameHost, OnlyTwoPrimaryPressesWithinTheThresholdOpen) {
    struct Case {
        const char* what;
        std::vector<float> gaps;  // seconds before each press after the first
        bool opens;
    };
    // Each gap is measured from the press before it. Four gaps of 0.45 s stay closed because no
    // neighbouring pair is within 0.3 s, and after a gap of 0.6 s the late press still counts as
    // the first of a new pair.
    const Case cases[] = {
        {"a double click", {0.2f}, true},
        {"slow presses, however many", {0.45f, 0.45f, 0.45f, 0.45f}, false},
        {"one press", {}, false},
        {"slow then quick", {0.6f, 0.15f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadDesk();
        PlacePlayable(kCleaningMinigame, -2, 0);
        h->PointerMove(Screen(-2, 0));
        h->StepSeconds(0.5f);  // well past the zero start of the double-click window
        // The release is queued without a step of its own, so one press uses exactly one frame.
        auto press = [&] {
            h->PointerDown(Screen(-2, 0));
            h->Step();
            h->PointerUp(Screen(-2, 0));
        };
        press();
        for (float g : c.gaps) {
            // Takes off the frame spent inside press(). For a gap of 0.2 s that leaves 11 frames
            // here plus the one in press(), 12 frames or 0.2 s between the two presses.
            h->StepSeconds(g - 1.0f / 60);
            press();
        }
        h->Step();
        EXPECT_EQ(host->IsMinigameActive, c.opens);
        // Leaves no puzzle open for the next case, whichever way this one ended.
        host->CloseMinigamePanel();
    }
}

TEST_F(MinigameHost, SecondaryPressClosesOnlyAfterTheFirstTenthOfASecond) {
    LoadDesk();
    MinigameTrigger* t = PlacePlayable(kCleaningMinigame);
    t->RunMinigame();
    h->Step(2);  // 1/30 s: not closable yet
    // The press lands in the fourth frame after opening, about 0.07 s, so it is still inside the
    // blocked tenth of a second. The point is away from the item, which rules out the press acting
    // on the item itself.
    Click({5, 3}, 1);
    EXPECT_TRUE(host->IsMinigameActive) << "closed within the first 0.1 s";
    h->StepSeconds(0.1f);
    Click({5, 3}, 1);
    EXPECT_FALSE(host->IsMinigameActive);
    EXPECT_FALSE(PanelShown());
    h->Step();
    EXPECT_EQ(PuzzleInstances(), 0) << "the puzzle is destroyed with the panel";
    EXPECT_TRUE(t->Playable) << "abandoning keeps the puzzle playable";
    EXPECT_TRUE(Payments().empty());
}

TEST_F(MinigameHost, AbandoningTheBombEndsNothing) {
    LoadDesk();
    MinigameTrigger* bomb = PlacePlayable(kBombMinigame);
    bomb->RunMinigame();
    h->StepSeconds(0.3f);
    // The 0.3 s wait is past the 0.1 s block, so this press does close the puzzle, and closing
    // must not count as a failure.
    Click({0, 4}, 1);
    EXPECT_FALSE(host->IsMinigameActive);
    EXPECT_FALSE(gm->IsGameOver);
    EXPECT_TRUE(bomb->Playable);
    EXPECT_TRUE(IndicatorShown(bomb));
    EXPECT_TRUE(Payments().empty());
}

// What solving each kind pays and changes.
TEST_F(MinigameHost, SolvingPaysTenAndMarksTheItemByKind) {
    for (const PuzzleReward& c : kPuzzleRewards) {
        SCOPED_TRACE(c.kind);
        LoadDesk();
        MinigameTrigger* t = PlacePlayable(c.kind);
        // The reference turns null when the item is destroyed. The raw pointer t would dangle
        // after a bomb is removed, so t is used at the end only if this is still set.
        engine::Ref<engine::GameObject> item = &t->gameObject();
        t->RunMinigame();
        h->Step();
        host->CloseAllMinigames(true);
        // No frame is stepped between the report and these checks: money, scores and the item's
        // state change inside the call.
        EXPECT_EQ(Payments(), std::vector<int>{10});
        EXPECT_EQ(stats->MinigamesComplated, 1);
        EXPECT_FLOAT_EQ(stats->SecurityScore, c.security);
        EXPECT_FLOAT_EQ(stats->BlackMarketScore, c.blackMarket);
        EXPECT_FALSE(t->Playable);
        EXPECT_FALSE(IndicatorShown(t));
        EXPECT_TRUE(host->IsMinigameActive) << "the last animation shows for a second";
        // 0.9 s and then 1.05 s after the report bracket the one-second delay before the panel
        // closes.
        h->StepSeconds(0.9f);
        EXPECT_TRUE(PanelShown());
        h->StepSeconds(0.15f);
        EXPECT_FALSE(PanelShown());
        EXPECT_FALSE(host->IsMinigameActive);
        EXPECT_EQ(item.get() == nullptr, c.removed) << "a defused bomb leaves the desk, nothing else does";
        if (item) {
            t->RunMinigame();
            EXPECT_FALSE(host->IsMinigameActive) << "a solved puzzle does not open again";
        }
    }
}

TEST_F(MinigameHost, AReportedEndIsCountedOnce) {
    LoadDesk();
    MinigameTrigger* t = PlacePlayable(kPhoneMinigame);
    t->RunMinigame();
    host->CloseAllMinigames(true);
    // The puzzle is still on screen during its closing second, so a repeated success or a late
    // failure does reach the host; the first report must stand.
    host->CloseAllMinigames(true);
    host->CloseAllMinigames(false);
    EXPECT_EQ(Payments(), std::vector<int>{10});
    EXPECT_EQ(stats->MinigamesComplated, 1);
}

TEST_F(MinigameHost, AFailedBombEndsTheGameOtherFailuresChangeNothing) {
    LoadDesk();
    MinigameTrigger* clean = PlacePlayable(kCleaningMinigame, -3, 0);
    clean->RunMinigame();
    host->CloseAllMinigames(false);
    // Lets the failed puzzle close completely. While it was still active, the bomb's request below
    // would be ignored.
    h->StepSeconds(1.1f);
    EXPECT_FALSE(gm->IsGameOver);
    EXPECT_TRUE(clean->Playable);
    EXPECT_FALSE(host->IsMinigameActive);

    MinigameTrigger* bomb = PlacePlayable(kBombMinigame, 3, 0);
    bomb->RunMinigame();
    host->CloseAllMinigames(false);
    // Game over is set by the report itself, without waiting for the panel, and the reference to
    // the bomb is dropped.
    EXPECT_TRUE(gm->IsGameOver);
    EXPECT_FALSE(host->BombItem);
    EXPECT_EQ(stats->MinigamesComplated, 0);
    EXPECT_TRUE(Payments().empty());
}

TEST_F(MinigameHost, ARequestWhileAPuzzleIsOpenIsIgnoredButRemembered) {
    LoadDesk();
    MinigameTrigger* phone = PlacePlayable(kPhoneMinigame, -3, 0);
    MinigameTrigger* wallet = PlacePlayable(kWalletMinigame, 3, 0);
    phone->RunMinigame();
    wallet->RunMinigame();
    EXPECT_EQ(PuzzleInstances(), 1);
    // The refused request still replaces the host's reference for that kind, so a set reference
    // does not prove that its puzzle is the one on screen.
    EXPECT_EQ(host->WalletItem.get(), wallet);
    host->CloseAllMinigames(true);
    EXPECT_FALSE(phone->Playable);
    EXPECT_TRUE(wallet->Playable);
}

// A bomb that asked while another puzzle was open is neither paid for that puzzle nor set off by it.
TEST_F(MinigameHost, OnlyThePuzzleOnScreenIsPaidOrPunished) {
    for (bool success : {true, false}) {
        SCOPED_TRACE(success);
        LoadDesk();
        MinigameTrigger* clean = PlacePlayable(kCleaningMinigame, -3, 0);
        MinigameTrigger* bomb = PlacePlayable(kBombMinigame, 3, 0);
        clean->RunMinigame();
        bomb->RunMinigame();
        // Without the remembered bomb the checks below would prove nothing, since the host would
        // have no bomb to pay or set off by mistake.
        ASSERT_EQ(host->BombItem.get(), bomb);
        host->CloseAllMinigames(success);
        EXPECT_FALSE(gm->IsGameOver);
        EXPECT_TRUE(bomb->Playable);
        // Success uses the cleaning puzzle up, failure leaves it available for another try.
        EXPECT_EQ(clean->Playable, !success);
        EXPECT_EQ(Payments().size(), success ? 1u : 0u);
    }
}

TEST_F(MinigameHost, NoReferenceOnSuccessCountsOnlyTheStatistics) {
    LoadDesk();
    // Opened directly on the host, so no trigger is remembered and there is no item to pay for.
    host->OpenMinigame(kWalletMinigame);
    host->CloseAllMinigames(true);
    EXPECT_EQ(stats->MinigamesComplated, 1);
    EXPECT_TRUE(Payments().empty());
}

TEST_F(MinigameHost, AKindWithoutATemplateOpensNothing) {
    LoadDesk();
    // Entries 0 to 2 remain, which puts the suitcase past the end of the list.
    host->MinigameObjects.resize(3);
    MinigameTrigger* t = PlacePlayable(kSuitcaseMinigame);
    t->RunMinigame();
    EXPECT_FALSE(host->IsMinigameActive);
    // Unlike a request made while another puzzle is open, one without a template is not remembered
    // either.
    EXPECT_FALSE(host->SuitcaseItem);
    // Numbers below and above the valid kinds must be refused before they are used as an index.
    host->OpenMinigame(-1);
    host->OpenMinigame(99);
    EXPECT_FALSE(host->IsMinigameActive);
}

// The creation roll, over many items of each kind.
TEST_F(MinigameHost, CreationRollMakesEachKindPlayableAsOftenAsItShould) {
    // Chance of being playable, indexed by kind. The 1 for the signature and the suitcase means
    // that they come out playable on every roll.
    const double expected[] = {0.8, 0.5, 0.5, 0.5, 1, 1};
    LoadDesk();
    for (int kind = 0; kind < kMinigameKinds; ++kind) {
        SCOPED_TRACE(kind);
        // Rewrites the same template for each kind, without physics, so that 400 items can lie on
        // one spot without pushing each other apart.
        WriteItem(kind, "", "Bare", false);
        const int n = 400;
        std::vector<MinigameTrigger*> made;
        for (int i = 0; i < n; ++i)
            made.push_back(
                engine::GameObject::Instantiate("Bare", {0, 0, 0})->GetComponent<MinigameTrigger>());
        // The roll happens in the items' first frame, so Playable means nothing before this step.
        h->Step();
        int playable = 0;
        for (MinigameTrigger* t : made) {
            playable += t->Playable;
            EXPECT_EQ(IndicatorShown(t), t->Playable) << "the indicator shows exactly while playable";
            EXPECT_NE(t->Playable, t->ForceClosed);
            engine::GameObject::Destroy(&t->gameObject());
        }
        // A tolerance of 0.07 over 400 items is 28 items: a kind with chance 0.5 passes with
        // roughly 172 to 228 playable, nearly three standard deviations either way.
        EXPECT_NEAR(playable / static_cast<double>(n), expected[kind], 0.07);
        h->Step();
    }
}

TEST_F(MinigameHost, OutsideTheDeskNoItemShowsItsMarker) {
    // Without a game manager gm is null and Place does not list the item on a table. Even the
    // kinds that are otherwise always playable must then stay closed.
    LoadDesk(false);
    for (int kind = 0; kind < kMinigameKinds; ++kind) {
        MinigameTrigger* t = Place(kind, kind - 3.0f, 0);
        EXPECT_FALSE(t->Playable) << kind;
        EXPECT_FALSE(IndicatorShown(t)) << kind;
    }
}

TEST_F(MinigameHost, OrdersBeforeTheFirstFrameReplaceTheRoll) {
    LoadDesk();
    for (int kind = 0; kind < kMinigameKinds; ++kind) {
        SCOPED_TRACE(kind);
        // Repeated because one pass could agree with the roll by luck. If the open order were
        // ignored for a kind with chance 0.5, twenty playable items in a row would come up about
        // once in a million runs.
        for (int i = 0; i < 20; ++i) {
            auto* open = engine::GameObject::Instantiate("Thing" + std::to_string(kind), {0, 0, 0})
                             ->GetComponent<MinigameTrigger>();
            auto* shut = engine::GameObject::Instantiate("Thing" + std::to_string(kind), {0, 0, 0})
                             ->GetComponent<MinigameTrigger>();
            // Both orders are given before the step that would roll. State 1 means open and 0
            // means shut, and PuzzleStateOf must read the same values back.
            ApplyPuzzleState(open->gameObject(), 1);
            ApplyPuzzleState(shut->gameObject(), 0);
            h->Step();
            EXPECT_TRUE(open->Playable && IndicatorShown(open));
            EXPECT_FALSE(shut->Playable || IndicatorShown(shut));
            EXPECT_EQ(PuzzleStateOf(open->gameObject()), 1);
            EXPECT_EQ(PuzzleStateOf(shut->gameObject()), 0);
            engine::GameObject::Destroy(&open->gameObject());
            engine::GameObject::Destroy(&shut->gameObject());
        }
    }
}

TEST_F(MinigameHost, CleaningDecidesWhetherTheOwnerPays) {
    LoadDesk();
    auto* dirty = static_cast<CleaningMinigameTrigger*>(PlacePlayable(kCleaningMinigame, -3, 0));
    auto* closed = static_cast<CleaningMinigameTrigger*>(PlacePlayable(kCleaningMinigame, 3, 0));
    // Closing takes the cleaning puzzle away without solving it, which must count as clean, unlike
    // the item whose puzzle still waits.
    closed->CloseMinigame();
    MinigameTrigger* phone = PlacePlayable(kPhoneMinigame, 0, 2);
    // CleanCheck is a replaceable hook, so it has to be set before the calls below.
    ASSERT_TRUE(Human::CleanCheck);
    EXPECT_FALSE(Human::CleanCheck(*dirty->OwnItem()));
    EXPECT_TRUE(Human::CleanCheck(*closed->OwnItem())) << "no cleaning puzzle counts as clean";
    EXPECT_TRUE(Human::CleanCheck(*phone->OwnItem()));
    dirty->RunMinigame();
    host->CloseAllMinigames(true);
    EXPECT_TRUE(Human::CleanCheck(*dirty->OwnItem()));
    // Forced open again (the tutorial), it is dirty again.
    dirty->OpenMinigame();
    EXPECT_FALSE(dirty->IsClean);
}

TEST_F(MinigameHost, SuitcaseStickersFollowTheirRarities) {
    // Sticker 0 may only be picture 2 (others never accepted); an empty sticker list is still playable.
    const std::string stickers = R"(, {"name": "Album", "children": [
      {"name": "S0", "components": [{"type": "SpriteRenderer"}, {"type": "Sticker",
        "Sprites": ["minigames/sticker_0", "minigames/sticker_1", "minigames/sticker_2"], "Rarities": [-1, -1, 100]}]},
      {"name": "S1", "components": [{"type": "SpriteRenderer"}, {"type": "Sticker",
        "Sprites": ["minigames/sticker_0", "minigames/sticker_1"], "Rarities": [0]}]}]})";
    LoadDesk(true, stickers);
    // This item has no stickers assigned, which covers the empty list.
    MinigameTrigger* plain = Place(kSuitcaseMinigame);
    EXPECT_TRUE(plain->Playable);
    auto* t = engine::GameObject::Instantiate("Thing5", {0, 0, 0})->GetComponent<SuitcaseMinigameTrigger>();
    // Assigned before the first frame, because that is when the trigger picks a picture for each
    // sticker. Id is the index of the chosen picture: S0 can end only at 2, and S1 has two
    // pictures but one rarity, so it must stay at 0.
    t->Stickers = {h->Find("Album/S0")->GetComponent<Sticker>(),
                   h->Find("Album/S1")->GetComponent<Sticker>()};
    h->Step();
    ASSERT_TRUE(t->Playable);
    EXPECT_EQ(t->Stickers[0]->Id, 2);
    EXPECT_EQ(t->Stickers[1]->Id, 0) << "a picture without a rarity is never accepted";
    t->OpenMinigame();  // picks anew, and does not hang on a sticker no draw accepts
    EXPECT_EQ(t->Stickers[0]->Id, 2);
}

}  // namespace

namespace {

// Only the cleaning puzzle at step 14 and the suitcase at step 18 move the tutorial on; other puzzles,
// other steps and an ordinary desk change nothing.
TEST_F(MinigameHost, TheTutorialHearsOfSolvedCleaningAndSuitcasePuzzlesAtTheirSteps) {
    LoadDesk();  // the fixture's desk runs as the tutorial
    auto* tutorial = engine::SceneManager::CreateObject("Tutorial")->AddComponent<TutorialManager>();
    tutorial->Active = true;
    // Moves half a unit for each of the 24 combinations, so the items do not pile up on one spot.
    float x = -3;
    for (bool tutorialDesk : {true, false})
        for (int step : {14, 18})
            for (int kind = 0; kind < kMinigameKinds; ++kind) {
                SCOPED_TRACE(::testing::Message()
                             << "desk " << tutorialDesk << " step " << step << " kind " << kind);
                gm->Tutorial = tutorialDesk;
                // Set anew on every pass, so a step that moved on in one combination does not
                // carry over into the next.
                tutorial->Step = step;
                MinigameTrigger* t = PlacePlayable(kind, x, 0);
                x += 0.5f;
                t->RunMinigame();
                host->CloseAllMinigames(true);
                // Closes the panel at once instead of waiting out the second after the report;
                // otherwise the next pass's RunMinigame would be ignored as a request during an
                // open puzzle.
                host->CloseMinigamePanel();
                const bool heard = tutorialDesk && ((step == 14 && kind == kCleaningMinigame) ||
                                                    (step == 18 && kind == kSuitcaseMinigame));
                // A step that hears its puzzle goes up by exactly one, 14 to 15 or 18 to 19; in
                // the other combinations it stays where it was set.
                EXPECT_EQ(tutorial->Step, heard ? step + 1 : step);
            }
}

TEST_F(MinigameHost, TheDeskCameraHoldsStillWhileAPuzzleIsOpen) {
    LoadDesk(true, R"(, {"name": "Desk Camera", "position": [0, 0, -10],
        "components": [{"type": "CameraController", "Speed": 8, "LeftEdge": -5, "Limit": 5}]})");
    engine::GameObject* cam = h->Find("Desk Camera");
    MinigameTrigger* t = PlacePlayable(kPhoneMinigame);
    t->RunMinigame();
    // The key stays down while the puzzle closes, so the same held key is ignored before and moves
    // the camera afterwards, with no new press needed.
    h->KeyDown('d');
    h->StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(cam->transform().localPosition.x, 0);
    host->CloseMinigamePanel();
    h->StepSeconds(0.25f);
    EXPECT_GT(cam->transform().localPosition.x, 1);
    h->KeyUp('d');
}

}  // namespace
