// The bomb, cleaning and phone puzzles played through their shipped templates on a small desk.
#include <gtest/gtest.h>

#include <set>

#include "MinigameFixture.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Sprite.h"
#include "game/tools/BombMinigame.h"
#include "game/tools/BombMinigameButton.h"
#include "game/tools/BombMinigameCable.h"
#include "game/tools/CleaningMinigame.h"
#include "game/tools/CleaningMinigameDirt.h"
#include "game/tools/CleaningMinigameTrigger.h"
#include "game/tools/PhoneMinigame.h"
#include "game/tools/PhoneMinigameFinish.h"
#include "game/tools/PhoneMinigamePipe.h"
#include "game/tools/PhonePositioner.h"

using namespace game;
using engine::GameObject;

namespace {

// Shared ground for the bomb, cleaning and phone tests. A test loads the desk, opens a puzzle from
// an item, and reads the outcome from the host, the item's trigger, the payments and the game-over
// flag.
class Puzzles : public minigames_testing::PuzzleDesk {
  protected:
    void SetUp() override {
        PuzzleDesk::SetUp();
        UseShippedPuzzles();
    }
    // Opens the puzzle of a playable item of that kind and lets it start.
    MinigameTrigger* Open(int kind) {
        // The trigger is handed back because the result also shows on the item: tests read
        // Playable or IsClean from it once the puzzle is decided.
        MinigameTrigger* t = PlacePlayable(kind, 6, -3);
        t->RunMinigame();
        h->Step(2);
        return t;
    }
    template <class P>
    static P* Puzzle() {
        // The lookup goes by type over the whole scene, so it names the right puzzle only while a
        // single one of that type is open.
        return GameObject::FindObjectOfType<P>();
    }
    void PressAt(engine::Vec3 world) { Click({world.x, world.y}); }
};

// ---- bomb ----

TEST_F(Puzzles, TheLockIsCheckedOnlyAfterAPress) {
    LoadDesk();
    Open(kBombMinigame);
    BombMinigame* b = Puzzle<BombMinigame>();
    ASSERT_TRUE(b);
    // Buttons and codes are paired by index, so the loops below may use one index for both.
    ASSERT_EQ(b->Passwords.size(), b->Buttons.size());
    ASSERT_FALSE(b->Buttons.empty());
    // Whatever was drawn, the buttons are made to match it before any press: still locked.
    for (size_t i = 0; i < b->Buttons.size(); ++i) b->Buttons[i]->Number = b->Passwords[i];
    h->Step(3);
    EXPECT_FALSE(b->Phase1);
    // Two presses on the first button put it back on its code digit: now the code is checked.
    const engine::Vec3 at = b->Buttons[0]->transform().position();
    // The first press takes the button off its code digit, so the check that follows it fails. The
    // second brings the digit back and the same check opens the lock.
    PressAt(at);
    EXPECT_FALSE(b->Phase1);
    PressAt(at);
    EXPECT_TRUE(b->Phase1);
    // Once open, a press clicks but changes nothing.
    const int before = b->Buttons[0]->Number;
    engine::Audio::ClearPlayed();
    // Press is called directly instead of through the pointer, so the result does not depend on
    // whether the case is still showing after the lock has opened.
    b->Buttons[0]->Press();
    EXPECT_EQ(b->Buttons[0]->Number, before);
    EXPECT_TRUE(engine::Audio::LastPlayed("ui_click"));
}

TEST_F(Puzzles, TheOpenLockEitherWinsAtOnceOrShowsTheBomb) {
    int wins = 0, bombs = 0;
    // The outcome behind the lock is drawn at random, so one run proves nothing. Over 40 runs the
    // two limits at the end accept 21 to 36 wins, which leaves 4 to 19 bombs.
    for (int run = 0; run < 40; ++run) {
        LoadDesk();
        MinigameTrigger* t = Open(kBombMinigame);
        BombMinigame* b = Puzzle<BombMinigame>();
        for (size_t i = 0; i < b->Buttons.size(); ++i) b->Buttons[i]->Number = b->Passwords[i];
        // The digits were written straight into the buttons without a press, so the check has to
        // be called by hand.
        b->PassControl();
        ASSERT_TRUE(b->Phase1);
        // A win is visible in the same frame, with the item already closed to play. The bomb needs
        // the wait below before the case has given way to it.
        if (host->Ending()) {
            ++wins;
            EXPECT_FALSE(t->Playable);
        } else {
            h->StepSeconds(0.6f);
            EXPECT_FALSE(b->Case->activeSelf());
            EXPECT_TRUE(b->Bomb->activeSelf());
            EXPECT_TRUE(b->selectedCombine && b->selectedCombine->activeInHierarchy());
            // CablePhase starts as the number of cables in the chosen layout, which is one child
            // object for each cable.
            EXPECT_EQ(b->CablePhase, b->selectedCombine->transform().childCount());
            ++bombs;
        }
    }
    EXPECT_GT(wins, 20);
    EXPECT_GT(bombs, 3);
}

// The shown bomb with a chosen cable layout.
BombMinigame* ShowBomb(testing_support::Harness& h, int layout) {
    // Writes by hand the state that the open lock would otherwise draw at random, so a test knows
    // its layout. The puzzle must already be open, and layout must be an index into Combines.
    BombMinigame* b = GameObject::FindObjectOfType<BombMinigame>();
    b->Phase1 = true;
    b->Case->SetActive(false);
    b->Bomb->SetActive(true);
    // Every layout is hidden before one is shown, so cables of a layout drawn earlier cannot stay
    // on screen and take a press.
    for (auto& c : b->Combines) c->SetActive(false);
    b->selectedCombine = b->Combines[layout];
    b->selectedCombine->SetActive(true);
    // The cable count is set before ShowOrder, so the display is filled for this layout: with four
    // cables, the first four chips show.
    b->CablePhase = b->selectedCombine->transform().childCount();
    b->ShowOrder();
    h.Step();
    return b;
}

// The cable of a layout whose colour is entry k of Colors.
BombMinigameCable* CableOfColour(BombMinigame* b, size_t k) {
    // Children without a cable component are passed over. The result is null when the layout has
    // no cable of that colour, so callers must either check it or ask for a colour they know is
    // there.
    for (GameObject* c : b->selectedCombine->transform().children()) {
        auto* cable = c->GetComponent<BombMinigameCable>();
        if (cable && cable->CableColor == b->Colors[k]) return cable;
    }
    return nullptr;
}

TEST_F(Puzzles, CablesCutInTheShownOrderDefuseTheBomb) {
    for (int layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE(layout);
        LoadDesk();
        MinigameTrigger* t = Open(kBombMinigame);
        // The item is destroyed when the puzzle closes. The Ref then reads as false, while t would
        // be left pointing at a dead object, so t must not be used after the last wait.
        engine::Ref<GameObject> item = &t->gameObject();
        BombMinigame* b = ShowBomb(*h, layout);
        // The count is read once before any cut, so the loops below do not depend on a field that
        // belongs to the running puzzle.
        const int n = b->CablePhase;
        // The display shows exactly the colours to cut, in order.
        for (size_t k = 0; k < b->OrderChips.size(); ++k) {
            EXPECT_EQ(b->OrderChips[k]->activeSelf(), static_cast<int>(k) < n);
            if (static_cast<int>(k) < n) {
                EXPECT_EQ(b->OrderChips[k]->GetComponent<engine::SpriteRenderer>()->color, b->Colors[k]);
            }
        }
        for (int k = 0; k < n; ++k) {
            BombMinigameCable* c = CableOfColour(b, k);
            ASSERT_TRUE(c) << "every layout holds the first colours of the order";
            PressAt(c->transform().position());  // a real press on the cable
            EXPECT_TRUE(c->IsCut());
            EXPECT_FALSE(c->GetComponent<engine::Collider2D>()) << "a cut cable cannot be cut again";
            EXPECT_FALSE(host->Ending()) << "nothing is decided before the last check's second";
        }
        // The last cut is judged after one second, and the extra 0.05 makes sure that moment has
        // passed. The panel then takes about another second to close, which the second wait
        // covers.
        h->StepSeconds(1.05f);
        EXPECT_TRUE(host->Ending());
        EXPECT_FALSE(gm->IsGameOver);
        EXPECT_EQ(Payments(), std::vector<int>{10});
        EXPECT_FLOAT_EQ(stats->SecurityScore, 1);
        h->StepSeconds(1.1f);
        EXPECT_FALSE(item) << "the defused bomb leaves the desk";
        EXPECT_FALSE(host->IsMinigameActive);
    }
}

TEST_F(Puzzles, AnyCableOutOfOrderSetsTheBombOff) {
    struct Case {
        const char* what;
        std::vector<size_t> cuts;  // entries of Colors, in the order cut
    };
    // Layout 0 is cut correctly as 0, 1, 2, 3. The cases go wrong at the first, second and third
    // cut in turn. After three right cuts only the right cable is left, so no fourth case exists.
    // Cable 3 is already cut in the last case, so the extra cut further down runs only in the
    // first two.
    const Case cases[] = {
        {"wrong first cable", {1}}, {"right, then skipping one", {0, 2}}, {"last two swapped", {0, 1, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Time::timeScale = 1;  // the last case's game over stopped the clock
        LoadDesk();
        MinigameTrigger* t = Open(kBombMinigame);
        BombMinigame* b = ShowBomb(*h, 0);  // four cables
        engine::Audio::ClearPlayed();
        for (size_t k : c.cuts) CableOfColour(b, k)->Cut();
        EXPECT_TRUE(engine::Audio::LastPlayed("bomb_explode")) << "the danger is heard at once";
        EXPECT_FALSE(gm->IsGameOver) << "the bomb's last second shows first";
        // Cutting on after the mistake changes nothing.
        if (BombMinigameCable* more = CableOfColour(b, 3); more && !more->IsCut()) more->Cut();
        h->StepSeconds(1.05f);
        EXPECT_TRUE(gm->IsGameOver);
        // A loss pays nothing, and the item keeps its puzzle, unlike a win, which closes it.
        EXPECT_TRUE(Payments().empty());
        EXPECT_TRUE(t->Playable);
    }
}

TEST_F(Puzzles, AWrongCutCannotBeEscapedByClosingThePanel) {
    LoadDesk();
    Open(kBombMinigame);
    BombMinigame* b = ShowBomb(*h, 0);
    // Entry 0 is due first, so cutting entry 2 already decides the loss. The game over is still a
    // second away, and that gap is when closing the panel is tried.
    CableOfColour(b, 2)->Cut();
    Click({5, 3}, 1);  // the secondary button
    EXPECT_TRUE(host->IsMinigameActive);
    h->StepSeconds(1.05f);
    EXPECT_TRUE(gm->IsGameOver);
}

TEST_F(Puzzles, ABombWithOneCableIsDecidedByTheFirstCut) {
    for (bool right : {true, false}) {
        SCOPED_TRACE(right);
        engine::Time::timeScale = 1;
        LoadDesk();
        Open(kBombMinigame);
        BombMinigame* b = ShowBomb(*h, 0);
        // With the count forced to 1, the first check is also the last one. CableControl is given
        // the colour directly, so the wrong case can use black without needing a cable of that
        // colour.
        b->CablePhase = 1;
        b->CableControl(right ? b->Colors[0] : engine::Color{0, 0, 0, 1});
        h->StepSeconds(1.05f);
        EXPECT_TRUE(host->Ending());
        EXPECT_EQ(gm->IsGameOver, !right);
        EXPECT_EQ(Payments().size(), right ? 1u : 0u);
    }
}

// ---- cleaning ----

TEST_F(Puzzles, CleaningShowsTheItemsOwnPictureWithSomeOfItsSpots) {
    WriteItem(kCleaningMinigame, R"(, "Id": 1)", "Shoe");
    LoadDesk();
    // One entry for each different set of visible spots. Repeated draws collapse into one, so the
    // size at the end counts distinct patterns: at least four out of twelve openings.
    std::set<std::vector<bool>> patterns;
    for (int run = 0; run < 12; ++run) {
        engine::GameObject* go = GameObject::Instantiate("Shoe", {6, -3, 0});
        // The item gets its sprite before the puzzle opens, and the picture is later expected to
        // show that same sprite instead of one of its own.
        go->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Find("items/teddy_bear");
        auto* t = go->GetComponent<MinigameTrigger>();
        // This test makes its own item instead of using PlacePlayable, so it has to call
        // OpenMinigame itself before RunMinigame.
        t->OpenMinigame();
        h->Step();
        t->RunMinigame();
        h->Step(2);
        CleaningMinigame* c = Puzzle<CleaningMinigame>();
        ASSERT_TRUE(c && c->Picture());
        EXPECT_EQ(c->Picture()->transform().GetSiblingIndex(), 1) << "the picture of the item's Id";
        EXPECT_EQ(c->Picture()->GetComponent<engine::SpriteRenderer>()->sprite,
                  engine::Sprite::Find("items/teddy_bear"));
        // Hidden spots are recorded too, so a position in the vector always means the same spot.
        // Three spots with the middle one hidden give true, false, true.
        std::vector<bool> shown;
        for (GameObject* spot : c->Picture()->transform().children()) shown.push_back(spot->activeSelf());
        const int n = c->SpotsLeft();
        EXPECT_GE(n, 1);
        EXPECT_LE(n, static_cast<int>(shown.size()));
        patterns.insert(shown);
        // The panel and the item are both removed, followed by a step, so the next round's lookup
        // by type finds the new puzzle and not this one.
        host->CloseMinigamePanel();
        GameObject::Destroy(go);
        h->Step();
    }
    EXPECT_GT(patterns.size(), 3u) << "the spots are drawn anew at each opening";
}

TEST_F(Puzzles, AnIdWithoutAPictureUsesTheFirst) {
    // No picture sits at index 57, so the puzzle must fall back to index 0 and still show at least
    // one spot.
    WriteItem(kCleaningMinigame, R"(, "Id": 57)", "Odd");
    LoadDesk();
    MinigameTrigger* t = Place(kCleaningMinigame, 6, -3, "Odd");
    t->OpenMinigame();
    t->RunMinigame();
    h->Step(2);
    CleaningMinigame* c = Puzzle<CleaningMinigame>();
    ASSERT_TRUE(c && c->Picture());
    EXPECT_EQ(c->Picture()->transform().GetSiblingIndex(), 0);
    EXPECT_GE(c->SpotsLeft(), 1);
}

TEST_F(Puzzles, ScrubbingEverySpotWithTheSpongeCleansTheItem) {
    LoadDesk();
    auto* t = static_cast<CleaningMinigameTrigger*>(Open(kCleaningMinigame));
    CleaningMinigame* c = Puzzle<CleaningMinigame>();
    ASSERT_TRUE(c && c->Sponge);
    // Only the visible spots need scrubbing. They are collected before the sponge moves, because
    // scrubbing changes which ones are still showing.
    std::vector<GameObject*> spots;
    for (GameObject* s : c->Picture()->transform().children())
        if (s->activeSelf()) spots.push_back(s);
    ASSERT_FALSE(spots.empty());
    // Grab the sponge and carry it over each spot in small steps, as a hand would.
    engine::Vec3 at = c->Sponge->transform().position();
    // The pointer rests on the sponge for a frame before the button goes down, so the press lands
    // on the sponge and starts the drag.
    h->PointerMove(Screen(at.x, at.y));
    h->Step();
    h->PointerDown(Screen(at.x, at.y));
    h->Step();
    for (GameObject* s : spots) {
        const engine::Vec3 to = s->transform().position();
        for (int i = 1; i <= 20; ++i) {
            // f runs from 0.05 to exactly 1, so the last step puts the pointer on the spot's
            // centre. A spot 2 units away is reached in moves of 0.1, small enough for the sponge
            // to touch what it passes.
            const float f = i / 20.0f;
            h->PointerMove(Screen(at.x + (to.x - at.x) * f, at.y + (to.y - at.y) * f));
            h->Step();
        }
        at = to;
        // The sponge rests on the spot for a few frames before the next trip, so the contact has
        // time to count.
        h->Step(3);
    }
    h->PointerUp(Screen(at.x, at.y));
    h->Step();
    EXPECT_EQ(c->SpotsLeft(), 0);
    EXPECT_TRUE(host->Ending());
    EXPECT_TRUE(c->Shine->activeSelf());
    EXPECT_FALSE(c->Sponge->activeSelf());
    EXPECT_TRUE(t->IsClean);
    EXPECT_EQ(Payments(), std::vector<int>{10});
}

TEST_F(Puzzles, TheSpongeDoesNotJumpWhenGrabbedAgain) {
    LoadDesk();
    Open(kCleaningMinigame);
    CleaningMinigame* c = Puzzle<CleaningMinigame>();
    const engine::Vec3 start = c->Sponge->transform().position();
    // Grabbed off its centre, the first drag frame keeps it where it is.
    h->PointerMove(Screen(start.x + 0.5f, start.y));
    h->Step();
    h->PointerDown(Screen(start.x + 0.5f, start.y));
    h->Step();
    h->PointerMove(Screen(start.x + 0.6f, start.y));
    h->Step();
    EXPECT_NEAR(c->Sponge->transform().position().x, start.x, 1e-4);
    // From the second drag frame on, the sponge's centre goes to the pointer itself and the 0.5
    // grip offset is not kept. With the pointer at start.x + 0.7 the centre is expected there, not
    // at start.x + 0.2.
    h->PointerMove(Screen(start.x + 0.7f, start.y + 0.2f));
    h->Step();
    EXPECT_NEAR(c->Sponge->transform().position().x, start.x + 0.7f, 0.03f);
    EXPECT_NEAR(c->Sponge->transform().position().z, start.z, 1e-5) << "the sponge keeps its depth";
}

// ---- phone ----

TEST_F(Puzzles, TheFlightStartsWithTheFirstPressAndTheBirdTiltsOnlyWhileRising) {
    LoadDesk();
    Open(kPhoneMinigame);
    PhoneMinigame* p = Puzzle<PhoneMinigame>();
    ASSERT_TRUE(p && p->Bird && p->Mark);
    auto* body = p->Bird->GetComponent<engine::Rigidbody2D>();
    h->StepSeconds(0.5f);  // the panel's slide-in is over
    const engine::Vec3 birdAt = p->Bird->transform().position();
    h->StepSeconds(0.5f);
    EXPECT_FALSE(p->IsPlaying);
    EXPECT_NEAR(p->Bird->transform().position().y, birdAt.y, 1e-4) << "the bird waits for the first press";
    EXPECT_TRUE(p->Mark->activeSelf());
    Click({0, 0});
    EXPECT_TRUE(p->IsPlaying);
    EXPECT_FALSE(p->Mark->activeSelf());
    EXPECT_FALSE(body->isKinematic());
    // The first press only started the flight and released the body from its kinematic hold. This
    // one is the flap whose upward speed and 30 degree tilt are checked.
    Click({0, 0});
    EXPECT_GT(body->velocity().y, 0);
    EXPECT_FLOAT_EQ(p->Bird->transform().angle(), 30);
    h->StepSeconds(0.4f);
    // The angle of -10 holds only once the bird has stopped rising, so the test ends here if 0.4
    // seconds were not enough.
    ASSERT_LE(body->velocity().y, 0);
    EXPECT_FLOAT_EQ(p->Bird->transform().angle(), -10);
}

TEST_F(Puzzles, PipesSlideOnlyDuringTheFlightAndStartWithinTheirRange) {
    LoadDesk();
    Open(kPhoneMinigame);
    PhoneMinigame* p = Puzzle<PhoneMinigame>();
    auto pipes = GameObject::FindObjectsOfType<PhoneMinigamePipe>();
    ASSERT_GE(pipes.size(), 3u);
    std::set<float> heights;
    for (auto* pipe : pipes) {
        // The goal derives from the pipe class, so a search for pipes returns it as well. Its
        // height is not held to the pipes' range.
        if (dynamic_cast<PhoneMinigameFinish*>(pipe)) continue;
        EXPECT_LE(std::abs(pipe->transform().localPosition.y), PhoneMinigamePipe::kRange);
        heights.insert(pipe->transform().localPosition.y);
    }
    EXPECT_GT(heights.size(), 1u);
    const float x0 = pipes[0]->transform().localPosition.x;
    h->StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(pipes[0]->transform().localPosition.x, x0);
    // Setting the flag directly starts the pipes without a press. They should then move towards
    // smaller x by kSpeed in one second, with 0.1 allowed for frame rounding.
    p->IsPlaying = true;
    h->StepSeconds(1.0f);
    EXPECT_NEAR(pipes[0]->transform().localPosition.x, x0 - PhoneMinigamePipe::kSpeed, 0.1f);
}

TEST_F(Puzzles, ABarrierLosesWithoutConsequenceAndTheGoalWins) {
    for (bool reachGoal : {false, true}) {
        SCOPED_TRACE(reachGoal);
        LoadDesk();
        MinigameTrigger* t = Open(kPhoneMinigame);
        PhoneMinigame* p = Puzzle<PhoneMinigame>();
        if (reachGoal) {
            // The goal brought right in front of the bird; the pipes out of the way.
            for (auto* pipe : GameObject::FindObjectsOfType<PhoneMinigamePipe>())
                if (!dynamic_cast<PhoneMinigameFinish*>(pipe)) GameObject::Destroy(&pipe->gameObject());
            auto* goal = GameObject::FindObjectOfType<PhoneMinigameFinish>();
            const engine::Vec3 bird = p->Bird->transform().position();
            // The goal is put 0.8 to the right of the bird and keeps its depth, so the short
            // flight meets it soon after the start.
            goal->transform().SetPosition({bird.x + 0.8f, 0, goal->transform().position().z});
            h->Step();
        }
        Click({0, 0});  // starts the flight; the bird falls to the ground unless the goal comes first
        const float from = p->Bird->transform().position().y;
        // The limit of 600 frames ends the loop even if the flight is never decided, and the
        // assertion after it then reports that.
        for (int i = 0; i < 600 && !p->Decided(); ++i) {
            if (reachGoal && p->Bird->transform().position().y < from - 0.3f) Click({0, 0});  // keep it up
            h->Step();
        }
        ASSERT_TRUE(p->Decided());
        EXPECT_FALSE(p->IsPlaying);
        h->StepSeconds(1.05f);
        EXPECT_TRUE(host->Ending());
        EXPECT_EQ(Payments().size(), reachGoal ? 1u : 0u);
        EXPECT_EQ(t->Playable, !reachGoal) << "a lost flight may be tried again";
        EXPECT_FALSE(gm->IsGameOver);
        h->StepSeconds(1.1f);
        EXPECT_FALSE(host->IsMinigameActive);
    }
}

// The course can be flown: a steady flyer who aims at each gap reaches the goal, layout after layout.
TEST_F(Puzzles, ASteadyFlyerReachesTheGoal) {
    for (int flight = 0; flight < 5; ++flight) {
        SCOPED_TRACE(flight);
        LoadDesk();
        MinigameTrigger* t = Open(kPhoneMinigame);
        PhoneMinigame* p = Puzzle<PhoneMinigame>();
        auto* body = p->Bird->GetComponent<engine::Rigidbody2D>();
        std::vector<PhoneMinigamePipe*> pipes;
        for (auto* pipe : GameObject::FindObjectsOfType<PhoneMinigamePipe>())
            if (!dynamic_cast<PhoneMinigameFinish*>(pipe)) pipes.push_back(pipe);
        h->StepSeconds(0.5f);
        bool held = false;
        for (int i = 0; i < 60 * 30 && !p->Decided(); ++i) {
            const engine::Vec3 bird = p->Bird->transform().position();
            // With no pipe ahead, the flyer aims at the puzzle's own height.
            float aim = p->transform().position().y;
            float nearest = 1e9f;
            for (auto* pipe : pipes) {
                const engine::Vec3 at = pipe->transform().position();
                // A pipe stays the target until it is 0.6 behind the bird, so the flyer does not
                // turn to the next gap while still inside this one. With the bird at -2, a pipe at
                // -2.5 still counts and one at -2.7 does not. Among those left, the smallest x
                // wins.
                if (at.x + 0.6f > bird.x && at.x < nearest) nearest = at.x, aim = at.y;
            }
            // A press lasts one frame and is released in the next, because each flap needs a new
            // press. The flyer presses to start, and later only when it is 0.35 below its aim and
            // no longer rising, so flaps do not pile up.
            if (held) {
                h->PointerUp(Screen(0, 0));
                held = false;
            } else if (!p->IsPlaying || (bird.y < aim - 0.35f && body->velocity().y <= 0)) {
                h->PointerDown(Screen(0, 0));
                held = true;
            }
            h->Step();
        }
        ASSERT_TRUE(p->Decided());
        h->StepSeconds(1.05f);
        // Decided is true for a loss as well. Only a won flight closes the item to play, so this
        // is the check that the goal was reached.
        EXPECT_FALSE(t->Playable) << "the flight was lost";
    }
}

TEST_F(Puzzles, OnlyTheFirstResultOfAFlightCounts) {
    LoadDesk();
    Open(kPhoneMinigame);
    PhoneMinigame* p = Puzzle<PhoneMinigame>();
    // 1 reports a win and 0 a loss. The late loss must neither cancel the payment nor add a second
    // result.
    p->GameControl(1);
    p->GameControl(0);
    h->StepSeconds(1.05f);
    EXPECT_EQ(Payments(), std::vector<int>{10});
}

TEST_F(Puzzles, AFollowerOutsideThePuzzleGoesWithItsTarget) {
    LoadDesk();
    Open(kPhoneMinigame);
    PhoneMinigame* p = Puzzle<PhoneMinigame>();
    // The follower starts as a child of the puzzle and is expected to have no parent after one
    // step. Being destroyed along with a parent therefore cannot explain its end, which has to
    // come from losing its target.
    GameObject* follower = GameObject::Instantiate("Puzzle0", &p->transform());
    follower->transform().localPosition = {0, 0, 0.5f};
    auto* pos = follower->AddComponent<PhonePositioner>();
    pos->target = p->Mark.get();
    h->Step();
    engine::Ref<GameObject> f = follower;
    EXPECT_EQ(follower->transform().parent(), nullptr);
    // The mark's animator is switched off so that it cannot overwrite the position and angle set
    // by hand below.
    p->Mark->GetComponent<engine::Animator>()->SetEnabled(false);
    p->Mark->transform().SetPosition({1.25f, 0.75f, p->Mark->transform().position().z});
    p->Mark->transform().SetAngle(30);
    h->Step();
    EXPECT_NEAR(follower->transform().position().x, 1.25f, 1e-4);
    EXPECT_NEAR(follower->transform().angle(), 30, 1e-3);
    host->CloseMinigamePanel();
    h->Step(3);
    EXPECT_FALSE(f) << "it does not outlive the puzzle";
}

}  // namespace
