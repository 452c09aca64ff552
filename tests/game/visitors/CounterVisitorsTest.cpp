/*
 * Checks the special visitors (thief, troublemaker, black marketeer, homeless man) and the spray
 * can, steal bag and notes that go with them. The first part builds minimal visitors from JSON
 * templates, so each rule can be tested with round numbers; the second loads the shipped scene and
 * checks that the real prefabs, texts, sounds and timings fit together. A visitor is placed, told
 * or left to arrive, then given an item, sprayed or left to time out, and the outcome is read from
 * its fields, the statistics, the recorded payments and the texts shown. Templates have to be
 * written before the desk is loaded, and objects need steps before physics or timers act on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/SceneManager.h"
#include "engine/UI.h"
#include "game/content/Language.h"
#include "game/content/LocalizeManager.h"
#include "game/deskday/DeskSave.h"
#include "game/deskday/GeneralMovement.h"
#include "game/deskday/TutorialManager.h"
#include "game/persistence/Save.h"
#include "game/visitors/BlackMarketeer.h"
#include "game/visitors/HomelessMan.h"
#include "game/visitors/SpecialNote.h"
#include "game/visitors/Spray.h"
#include "game/visitors/StealBag.h"
#include "game/visitors/Thief.h"
#include "game/visitors/Trouble.h"
#include "game/visitors/VisitorLines.h"
#include "game/visitors/WaitingVisitor.h"
#include "support/VisitorFixture.h"

using namespace game;
using namespace visitors_test;

namespace {

// A bubble and a bar fill every visitor template shares.
Json VisitorChildren() {
    // The bubble starts hidden, so finding it shown means the visitor spoke up. The fill is a
    // Filled image because the waiting bar is read through its fillAmount.
    return Json::parse(R"([{"name": "Bubble", "active": false},
        {"name": "Bar", "children": [{"name": "Fill", "components": [{"type": "RectTransform"},
                                                                     {"type": "Image", "imageType": "Filled"}]}]}])");
}

// Builds a visitor template around one script. Entries in fields are merged over the common ones
// and win on a clash. With walks, an animator plays a leaving clip before the visitor goes;
// without it there is no walk to wait for, and leaving takes effect at once.
Json Visitor(const std::string& type, Json fields, bool walks) {
    Json c = {{"type", type}, {"MessageBox", "Bubble"}, {"Slider", "Bar/Fill"}};
    c.merge_patch(fields);
    // The JSON library makes an object of a list of string-keyed pairs and an array of other
    // lists, so this becomes an array of two component objects to which the animator can be
    // appended.
    Json comps = {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {2, 3}}}, c};
    if (walks)
        comps.push_back(Json::parse(R"({"type": "Animator", "defaultState": "Idle",
            "states": [{"name": "Idle", "clip": "visitors/human_idle"},
                       {"name": "Leaving", "clip": "visitors/human_leave", "loop": "Once"}]})"));
    return {{"name", type}, {"components", comps}, {"children", VisitorChildren()}};
}

// Base fixture for the hand-built visitors. A test calls Desk() once to write the templates and
// load the scene, then creates what it needs with Make() and BodyItem().
class SpecialVisitors : public VisitorTest {
  protected:
    // The three desk bodies get ids 10, 11 and 12 and values 40, 80 and 120. Only Body1, id 11, is
    // liked by the troublemaker. The waiting visitors all have a StandbyTime of 10 s, which the
    // waits in the tests are measured against.
    GameManager* Desk(const visitors_test::Desk& d = {}) {
        h->WriteTemplate("TThief",
                         Visitor("Thief", {{"StealingMoneyPercent", 10}, {"SprayDamage", 1}}, true).dump());
        h->WriteTemplate("TThiefStill", Visitor("Thief", {{"SprayDamage", 1}}, false).dump());
        h->WriteTemplate(
            "TTrouble",
            Visitor("Trouble", {{"StandbyTime", 10}, {"MaxItemForce", 200}, {"LikedItems", {"Body1"}}}, false)
                .dump());
        h->WriteTemplate("TMarketeer", Visitor("BlackMarketeer", {{"StandbyTime", 10}}, false).dump());
        h->WriteTemplate(
            "THomeless",
            Visitor("HomelessMan", {{"StandbyTime", 10}, {"SpecialNoteObj", "TNote"}}, false).dump());
        h->WriteTemplate("TNote", R"({"name": "Note", "components": [{"type": "SpecialNote"}]})");
        h->WriteTemplate("TMarker", R"({"name": "NotePosition"})");
        // Desk items with bodies, floating (no gravity), so a push shows as velocity.
        for (int i = 0; i < 3; ++i)
            h->WriteTemplate("Body" + std::to_string(i),
                             Json{{"name", "Body" + std::to_string(i)},
                                  {"components",
                                   {{{"type", "Rigidbody2D"}, {"gravityScale", 0}},
                                    {{"type", "BoxCollider2D"}, {"size", {0.5, 0.5}}},
                                    {{"type", "Item"}, {"ItemId", 10 + i}, {"ItemValue", 40.0 * (i + 1)}}}}}
                                 .dump());
        // Loading comes last, because writing a template drops the ones already loaded.
        return Load(d);
    }
    // Runs no step, so a caller that needs the new object's scripts started has to step the
    // harness before going on.
    template <class T>
    T* Make(const std::string& tmpl, engine::Vec3 at = {0, 2, 0}) {
        return engine::Prefab::Find(tmpl)->Instantiate(at)->GetComponent<T>();
    }
    // Creates the item and also lists it in ItemsOnTable, as the troublemaker's scatter is
    // expected to move items on the desk; instantiating alone would not list it.
    Item* BodyItem(int i, engine::Vec3 at) {
        Item* it = Make<Item>("Body" + std::to_string(i), at);
        GameManager::Instance->ItemsOnTable.push_back(it);
        return it;
    }
    // Sum of the absolute components, not the true length: (3, -4) gives 7. That is enough for the
    // tests, which only ask whether an item moves at all, as the sum is 0 only when both parts
    // are.
    static float Speed(Item* it) {
        const engine::Vec2 v = it->body()->velocity();
        return std::abs(v.x) + std::abs(v.y);
    }
    // World point to harness screen pixels (640x360, half height 5 units).
    static engine::Vec2 Screen(float x, float y) { return {320 + 36 * x, 180 - 36 * y}; }
};

// ---- thief ----

TEST_F(SpecialVisitors, ThiefAtZeroHealthLeavesAtOnceAndOnlyOnce) {
    Desk();
    Thief* t = Make<Thief>("TThief");
    h->Step(1);
    t->Arrived();
    EXPECT_TRUE(t->MessageBox->activeSelf());
    // Damage is taken per second, so at SprayDamage 1 the 0.1 s below carry health from 0.05 to
    // about -0.05. It really passes zero, which is what the check on the bar needs.
    t->health = 0.05f;
    t->IsSpray = true;
    h->StepSeconds(0.1f);
    EXPECT_TRUE(t->dieOnce);
    EXPECT_FALSE(t->MessageBox->activeSelf());
    EXPECT_TRUE(t->animator->IsInState("Leaving"));
    EXPECT_FLOAT_EQ(t->Slider->fillAmount, 0) << "the bar never shows below empty";
    // IsSpray stays set from here on. If each further frame of spraying triggered the exit again,
    // the state time would fall back to the start instead of growing.
    const float walked = t->animator->stateTime();
    h->StepSeconds(0.2f);
    EXPECT_GT(t->animator->stateTime(), walked) << "more spraying must not restart the walk out";
    h->StepSeconds(3);
    EXPECT_FALSE(t->gameObject().activeSelf()) << "Leaved at the end of the walk";
}

TEST_F(SpecialVisitors, TheftTakesAShareUpToOneHundred) {
    // The sum taken is the percentage rounded down, at most 100 and never below 0. 10 % of 5000 is
    // 500 and is capped at 100, 10 % of 999 is 99.9 and gives 99, 50 % of 101 gives 50, and a
    // negative balance gives 0.
    struct Case {
        float money, percent;
        int taken;
    } cases[] = {{5000, 10, 100}, {500, 10, 50}, {999, 10, 99}, {101, 50, 50}, {-40, 10, 0}};
    GameManager* gm = Desk();
    for (const auto& k : cases) {
        Thief* t = Make<Thief>("TThiefStill");
        t->StealingMoneyPercent = k.percent;
        gm->Money = k.money;
        // Both tallies add up over time, so they are zeroed to read one theft alone.
        StatisticManager::Instance->MoneyEarned = 0;
        StatisticManager::Instance->ThiefStolenMoney = 0;
        t->StealMoney();
        EXPECT_FLOAT_EQ(gm->Money, k.money - k.taken) << k.money;
        EXPECT_EQ(StatisticManager::Instance->MoneyEarned, -k.taken);
        EXPECT_EQ(StatisticManager::Instance->ThiefStolenMoney, k.taken);
        // A theft of 0 still shows its text, "-$0".
        const auto texts = Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "-$" + std::to_string(k.taken)), texts.end());
    }
}

TEST_F(SpecialVisitors, GuardedCashRegisterLosesNothingAndShowsNothing) {
    GameManager* gm = Desk();
    gm->SafeCashRegister = true;
    gm->Money = 5000;
    Make<Thief>("TThiefStill")->StealMoney();
    EXPECT_FLOAT_EQ(gm->Money, 5000);
    EXPECT_EQ(StatisticManager::Instance->ThiefStolenMoney, 0);
    // Unlike a theft of 0 from an empty till, a guarded register must not even produce a text.
    EXPECT_TRUE(Texts().empty());
}

// ---- pepper spray ----

class SprayCan : public SpecialVisitors {
  protected:
    // Runs the base set-up first, since that provides the harness, and adds the can's template
    // before a test calls Desk(). The nozzle is a trigger on a child object, so it can overlap a
    // visitor while the can's own solid body is what the pointer drags.
    void SetUp() override {
        SpecialVisitors::SetUp();
        h->WriteTemplate("TCan", R"({"name": "Can", "components": [
            {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.6, 0.6]},
            {"type": "GeneralMovement"}],
          "children": [{"name": "Nozzle", "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [0.6, 0.6]},
                                                         {"type": "Spray", "SprayAnimator": "Nozzle/Cloud"}],
                        "children": [{"name": "Cloud", "active": false}]}]})");
    }
    // Drags from one world point to another in ten small moves and leaves the button down; the
    // caller decides when to release. From (-3, -2) to (3, 0) each move covers 0.6 by 0.2 units,
    // with two steps in between so the body can follow. The last five steps let it settle and the
    // overlap be reported.
    void Carry(engine::Vec2 from, engine::Vec2 to) {
        h->PointerMove(Screen(from.x, from.y));
        h->PointerDown(Screen(from.x, from.y));
        h->Step(2);
        for (int i = 1; i <= 10; ++i) {
            h->PointerMove(Screen(from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10));
            h->Step(2);
        }
        h->Step(5);
    }
};

TEST_F(SprayCan, ReleasedOnTheThiefKeepsSprayingUntilTheNozzleLeaves) {
    Desk();
    Thief* t = Make<Thief>("TThiefStill", {3, 0, 0});
    // A tenth of the template's damage, so he survives the whole test and the loss over one second
    // can be measured as 0.1.
    t->SprayDamage = 0.1f;
    GeneralMovement* can = Make<GeneralMovement>("TCan", {-3, -2, 0});
    Spray* nozzle = can->gameObject().GetComponentInChildren<Spray>();
    h->Step(2);
    ASSERT_EQ(Spray::Instance, nozzle);
    EXPECT_FALSE(nozzle->SprayAnimator->activeSelf());

    Carry({-3, -2}, {3, 0});
    EXPECT_TRUE(can->mouseDrag);
    EXPECT_TRUE(nozzle->SprayAnimator->activeSelf()) << "the cloud shows while the can is carried";
    EXPECT_TRUE(t->IsSpray);
    EXPECT_TRUE(nozzle->working);

    // Releasing hides the cloud but does not end the overlap. Spraying once begun depends on the
    // nozzle touching him, not on the button.
    h->PointerUp(Screen(3, 0));
    h->Step(2);
    EXPECT_FALSE(nozzle->SprayAnimator->activeSelf());
    EXPECT_TRUE(t->IsSpray) << "let go on him, the spray keeps working";
    const float before = t->health;
    h->StepSeconds(1);
    EXPECT_NEAR(t->health, before - 0.1f, 0.01f);

    // Moved by hand, without the pointer, so the only thing that changes is the contact between
    // nozzle and thief.
    can->transform().SetPosition({-3, -2, 0});
    h->Step(3);
    EXPECT_FALSE(t->IsSpray);
    EXPECT_FALSE(nozzle->working);
    const float after = t->health;
    h->StepSeconds(0.5f);
    // The last half second must cost him nothing, which shows that the drain has stopped along
    // with the flag.
    EXPECT_FLOAT_EQ(t->health, after);
}

TEST_F(SprayCan, ACanLyingStillSpraysNobody) {
    Desk();
    Trouble* tr = Make<Trouble>("TTrouble", {0, 0, 0});
    h->Step(1);
    tr->Arrived();
    // Created right on top of him and never picked up. Overlap alone must not start the spray; the
    // can has to be carried first.
    Make<GeneralMovement>("TCan", {0, 0, 0});
    h->Step(5);
    EXPECT_TRUE(tr->IsWaiting());
    EXPECT_EQ(tr->think, "");
}

TEST_F(SprayCan, SprayedTroublemakerLeavesQuietly) {
    Desk();
    Trouble* tr = Make<Trouble>("TTrouble", {3, 0, 0});
    // Lies on the desk away from the can's path. It would be pushed if he scattered the desk on
    // leaving, so it has to stay at rest.
    Item* other = BodyItem(0, {-6, 3, 0});
    Make<GeneralMovement>("TCan", {-3, -2, 0});
    h->Step(1);
    tr->Arrived();
    Carry({-3, -2}, {3, 0});
    // "p" marks a visitor driven off by spray, as against "t" for one who got a liked item and an
    // empty string for one who left unsatisfied.
    EXPECT_EQ(tr->think, "p");
    EXPECT_FALSE(tr->IsWaiting());
    // The template has no animator, so he is gone without a walk out.
    EXPECT_FALSE(tr->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Speed(other), 0) << "sprayed away, he throws nothing";
}

TEST_F(SprayCan, ASprayedCustomerLeavesAngryAndTheNozzleStopsWorkingWhenItGoes) {
    Desk();
    Human* c = Customer();
    ASSERT_TRUE(c->IsWaiting());
    Make<GeneralMovement>("TCan", {-3, -2, 0});
    h->Step(1);
    // The carry ends on the customer and the button is still held. The nozzle stops working
    // because he leaves, not because the can was released.
    Carry({-3, -2}, {-6, 2});
    EXPECT_FALSE(c->IsWaiting());
    // "f" is the mark of an unserved customer; a correct hand-over sets "t".
    EXPECT_EQ(c->itemStat, "f");
    EXPECT_FALSE(Spray::Instance->working) << "the customer's exit came as he went";
}

// ---- troublemaker ----

TEST_F(SpecialVisitors, TroublemakerScattersTheDeskUnlessGivenALikedItem) {
    // Only a liked item keeps the desk in order. Body1 is on his list, Body2 is not, and -1 hands
    // him nothing so that his time runs out. A wrong item counts the same as none.
    struct Case {
        int handed;  // body template handed, -1 none (he times out)
        const char* think;
        bool scatters;
    } cases[] = {{1, "t", false}, {2, "", true}, {-1, "", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.handed);
        // Each case gets a fresh harness and desk. The framework calls this pair only once per
        // test, so it is repeated by hand; the final SetUp() is matched by the framework's own
        // TearDown().
        TearDown();
        SetUp();
        Desk();
        Trouble* tr = Make<Trouble>("TTrouble", {0, 3, 0});
        // Two bystander items, neither of them liked, on opposite sides of the desk, so a scatter
        // has to reach both.
        Item* a = BodyItem(0, {-3, -3, 0});
        Item* b = BodyItem(0, {3, -3, 0});
        Item* given = k.handed >= 0 ? BodyItem(k.handed, {0, -3, 0}) : nullptr;
        h->Step(1);
        tr->Arrived();
        if (given)
            tr->GetItem(given);
        else
            h->StepSeconds(10.1f);
        EXPECT_EQ(tr->think, k.think);
        EXPECT_FALSE(tr->IsWaiting());
        EXPECT_FALSE(tr->MessageBox->activeSelf());
        if (given) {
            // He takes and consumes whatever he is handed, liked or not; only his mood differs.
            EXPECT_EQ(tr->takenItemId, given->ItemId);
            EXPECT_TRUE(given->willDelete);
        }
        // The push needs a step or two to show up as velocity, so it is read after two and again
        // later. The bodies have no gravity, so the zero speed 0.7 s later does not come from
        // landing anywhere.
        h->Step(2);
        EXPECT_EQ(Speed(a) > 0 && Speed(b) > 0, k.scatters);
        h->StepSeconds(0.7f);
        EXPECT_FLOAT_EQ(Speed(a), 0) << "stilled after the scatter";
        EXPECT_FLOAT_EQ(Speed(b), 0);
    }
}

TEST_F(SpecialVisitors, TroublemakerTakesOnlyOneItemAndOnlyAtTheCounter) {
    Desk();
    Trouble* tr = Make<Trouble>("TTrouble");
    Item* early = BodyItem(1, {0, -3, 0});
    // Given before Arrived(), the item is refused and stays usable, which is why the same one can
    // be handed over again below.
    tr->GetItem(early);
    EXPECT_FALSE(early->willDelete) << "walking in, he takes nothing";
    tr->Arrived();
    tr->GetItem(early);
    // He already has an item by now, so this one must not be marked for deletion even though it is
    // also a liked one.
    Item* late = BodyItem(1, {1, -3, 0});
    tr->GetItem(late);
    EXPECT_FALSE(late->willDelete);
}

// ---- black marketeer ----

TEST_F(SpecialVisitors, BlackMarketeerPaysOneFiftyWhateverTheCount) {
    // The pay is a flat 50 as soon as he has at least one item. Three items worth 40, 80 and 120
    // bring the same as a single one; with none there is no payment and no score.
    struct Case {
        int items;
        std::vector<int> paid;
        float score;
    } cases[] = {{3, {50}, 1}, {1, {50}, 1}, {0, {}, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.items);
        // Rebuilds the desk for each case, so payments and the score of the previous one are not
        // carried over.
        TearDown();
        SetUp();
        Desk();
        BlackMarketeer* m = Make<BlackMarketeer>("TMarketeer");
        h->Step(1);
        m->Arrived();
        for (int i = 0; i < k.items; ++i) m->GetItem(BodyItem(i % 3, {float(i), -3, 0}));
        EXPECT_EQ(m->itemCount, k.items);
        EXPECT_TRUE(m->IsWaiting()) << "he stays until his time is up";
        // Stops 0.2 s short of his 10 s to show that nothing is paid on hand-over; the next 0.4 s
        // take him past it.
        h->StepSeconds(9.8f);
        EXPECT_TRUE(BundleProbe::amounts.empty());
        h->StepSeconds(0.4f);
        EXPECT_FALSE(m->IsWaiting());
        EXPECT_EQ(BundleProbe::amounts, k.paid);
        EXPECT_FLOAT_EQ(StatisticManager::Instance->BlackMarketScore, k.score);
        EXPECT_FLOAT_EQ(m->Slider->fillAmount, 0);
    }
}

// ---- homeless man ----

TEST_F(SpecialVisitors, HomelessManLeavesANoteOnlyWhenGivenAnItem) {
    Desk();
    // The note is expected at this marker's x and y, not where the man stood. The test does not
    // look at z.
    engine::Prefab::Find("TMarker")->Instantiate({5, -1, 2});
    HomelessMan* timedOut = Make<HomelessMan>("THomeless");
    h->Step(1);
    timedOut->Arrived();
    // Past his 10 s without an item: he goes and must leave nothing behind.
    h->StepSeconds(10.2f);
    EXPECT_FALSE(timedOut->gameObject().activeSelf());
    EXPECT_TRUE(engine::GameObject::FindObjectsOfType<SpecialNote>().empty());

    HomelessMan* given = Make<HomelessMan>("THomeless");
    h->Step(1);
    given->Arrived();
    // Three seconds in, so about seven of his wait are still to run when he is served.
    h->StepSeconds(3);
    given->GetItem(BodyItem(0, {0, -3, 0}));
    EXPECT_FALSE(given->IsWaiting()) << "he goes as soon as he has something";
    const auto notes = engine::GameObject::FindObjectsOfType<SpecialNote>();
    ASSERT_EQ(notes.size(), 1u);
    // Ids run from 0 to 18, both ends included.
    EXPECT_GE(notes[0]->Id, 0);
    EXPECT_LE(notes[0]->Id, 18);
    const engine::Vec3 p = notes[0]->transform().position();
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(p.y, -1);
    // Runs well past the moment his original timeout would have struck. If serving him did not
    // cancel it, a second exit could leave a second note.
    h->StepSeconds(10);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<SpecialNote>().size(), 1u)
        << "the cancelled timeout adds none";
}

TEST_F(SpecialVisitors, SpecialNoteOpensByDoubleClickOrRightPressAndIsConsumed) {
    // Unlike the plain note template this one has a collider, which gives the pointer something to
    // hit. It is written before Desk() for the same reason as the others.
    h->WriteTemplate("TDeskNote",
                     R"({"name": "Note", "components": [{"type": "BoxCollider2D", "size": [1, 1]},
        {"type": "SpecialNote", "Id": 7}]})");
    Desk();
    // Button 0 needs two presses close together, button 1 a single one. The gap counts the extra
    // steps between release and next press; with the two steps inside each click, a gap of 6 puts
    // the presses 8 frames apart and a gap of 30 puts them 32 apart, which is too slow.
    struct Case {
        int button, presses, gapFrames;
        bool opens;
    } cases[] = {{0, 2, 6, true}, {0, 1, 0, false}, {0, 2, 30, false}, {1, 1, 0, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.button << " x" << k.presses << " gap " << k.gapFrames);
        SpecialNote* n = Make<SpecialNote>("TDeskNote", {0, 0, 0});
        h->Step(2);
        h->PointerMove(Screen(0, 0));
        for (int i = 0; i < k.presses; ++i) {
            if (i > 0) h->Step(k.gapFrames);
            h->PointerDown(Screen(0, 0), k.button);
            h->Step(1);
            h->PointerUp(Screen(0, 0), k.button);
            h->Step(1);
        }
        EXPECT_EQ(n->IsOpened(), k.opens);
        // The opened note does not vanish in the same frame, so a second is allowed before looking
        // for it.
        h->StepSeconds(1);
        EXPECT_EQ(engine::GameObject::FindObjectsOfType<SpecialNote>().empty(), k.opens)
            << "opening consumes it";
        // An unopened note stays on the desk and would be counted, and perhaps pressed, in the
        // next case.
        if (!k.opens) engine::GameObject::Destroy(&n->gameObject());
        h->Step(1);
    }
}

// ---- steal bag ----

class Bag : public SpecialVisitors {
  protected:
    // Adds the bag's template after the base set-up and before the test loads the desk. Its
    // trigger is larger than a desk item, so an item placed at its centre overlaps it.
    void SetUp() override {
        SpecialVisitors::SetUp();
        h->WriteTemplate("TBag", R"({"name": "Bag", "components": [
            {"type": "BoxCollider2D", "isTrigger": true, "size": [1.5, 1.5]}, {"type": "StealBag"}]})");
    }
    // Drops body item i onto the open bag, as a release over it does.
    Item* Drop(StealBag* bag, int i) {
        // Setting the flag stands in for the player's click. After 0.15 s the bag must be open,
        // state 1, before the item is put on it, because a closed bag accepts nothing.
        bag->clicked = true;
        h->StepSeconds(0.15f);
        EXPECT_EQ(bag->state, 1);
        Item* it = BodyItem(i, bag->transform().position());
        it->Handed = true;
        h->Step(3);
        return it;
    }
};

TEST_F(Bag, SellingWithNobodyAtTheCounterBooksTheMoneyAndTheBagGoes) {
    GameManager* gm = Desk();
    gm->Money = 100;
    // The multiplier is a percentage: 40 * 150 / 100 = 60, which lifts the 100 in the till to 160.
    gm->MoneyMultiplier = 150;
    StealBag* bag = Make<StealBag>("TBag", {2, -2, 0});
    Item* it = Drop(bag, 0);  // value 40: 60 at 150 %
    EXPECT_TRUE(it->willDelete);
    EXPECT_FLOAT_EQ(gm->Money, 160);
    EXPECT_TRUE(BundleProbe::amounts.empty()) << "booked at once, no payment object";
    const auto texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "$60"), texts.end());
    EXPECT_FALSE(gm->IsGameOver);
    // The bag first closes and only then disappears, so the two are checked half a second apart.
    h->StepSeconds(0.3f);
    EXPECT_EQ(bag->state, 0) << "closed after the sale";
    h->StepSeconds(0.5f);
    EXPECT_FALSE(bag->gameObject().activeSelf());
}

TEST_F(Bag, SellingWhileACustomerWaitsEndsTheGameCaught) {
    GameManager* gm = Desk();
    gm->Money = 345;
    Human* c = Customer();
    ASSERT_TRUE(c->IsWaiting());
    // Gives the manager time to notice the waiting customer; IsHuman is asserted because a sale
    // made without it would be an ordinary one.
    h->StepSeconds(0.15f);
    ASSERT_TRUE(gm->IsHuman);
    StealBag* bag = Make<StealBag>("TBag", {2, -2, 0});
    // Worth 120, so a sale booked by mistake would show in the balance.
    Drop(bag, 2);
    EXPECT_TRUE(gm->IsGameOver);
    // The balance itself is left alone, while the text below names the whole of it as the loss.
    EXPECT_FLOAT_EQ(gm->Money, 345);
    const auto texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "-$345"), texts.end());
}

TEST_F(Bag, AClosedBagTakesNothing) {
    GameManager* gm = Desk();
    gm->Money = 100;
    StealBag* bag = Make<StealBag>("TBag", {2, -2, 0});
    // Does all that Drop() does except the click, so the closed bag is the only reason for the
    // item to be left alone.
    h->Step(2);
    Item* it = BodyItem(0, bag->transform().position());
    it->Handed = true;
    h->Step(3);
    EXPECT_FALSE(it->willDelete);
    EXPECT_FLOAT_EQ(gm->Money, 100);
}

}  // namespace

// ---- the shipped desk ----

namespace {

// Fixture for the real game scene, with saves going to a temporary folder. It shows whether the
// shipped prefabs are wired up, which the hand-built templates above cannot.
class ShippedDesk : public game::testing::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        ASSERT_TRUE(game::LoadShippedContent(CLAIMDESK_ASSET_DIR));
        h = std::make_unique<testing_support::Harness>(1280, 720, std::getenv("CLAIMDESK_SHOTS") != nullptr,
                                                       3);
        engine::SceneManager::SetSceneDir("");
        engine::SceneManager::SetTemplateDir("");
        engine::SceneManager::LoadNow("Game");
        h->Step(3);
        // No scheduled visitors: the test places its own.
        if (Timer::Instance) Timer::Instance->Active = false;
    }
    // Undoes the set-up in reverse: the harness and its scene go before the data folder they may
    // still use. timeScale is static, so a test that ended with the game paused would otherwise
    // stop time for the next one.
    void TearDown() override {
        h.reset();
        engine::Time::timeScale = 1;
        TempDataFolder::TearDown();
    }
    // Puts a visitor at one of the manager's counter points, 1 unless told otherwise. A missing
    // prefab is recorded as a failure and gives a null pointer, so callers assert on the result
    // before using it. The slot is used as an index unchecked.
    template <class T>
    T* Place(engine::Prefab* p, int slot = 1) {
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        engine::GameObject* anchor = GameManager::Instance->HumanPoints[slot].get();
        return p->Instantiate(anchor->transform().position())->GetComponent<T>();
    }
    std::unique_ptr<testing_support::Harness> h;
};

TEST_F(ShippedDesk, TheDeskHasTheSprayTheBagTheNoteSpotAndThePanel) {
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(Spray::Instance, nullptr);
    EXPECT_NE(Spray::Instance->SprayAnimator.get(), nullptr);
    EXPECT_NE(Spray::Instance->sound.get(), nullptr);
    EXPECT_NE(engine::GameObject::FindObjectsOfType<StealBag>().size(), 0u);
    EXPECT_NE(engine::GameObject::Find("NotePosition"), nullptr);
    EXPECT_NE(gm->SpecialNotePanel.get(), nullptr);
    EXPECT_NE(gm->SpecialNoteText.get(), nullptr);

    int slot = 0;
    // Each one goes to a slot of its own, and the shared base class is enough to check the bar and
    // the bubble.
    for (engine::Prefab* p : {gm->TroublePrefab, gm->BlackMarketeerPrefab, gm->HomelessPrefab}) {
        auto* v = Place<WaitingVisitor>(p, slot++);
        ASSERT_NE(v, nullptr);
        EXPECT_NE(v->Slider.get(), nullptr);
        EXPECT_NE(v->MessageBox.get(), nullptr);
    }
    auto* tr = engine::GameObject::FindObjectsOfType<Trouble>()[0];
    EXPECT_FALSE(tr->LikedItems.empty());
    // An empty entry in the list fails here as well, because a null prefab is turned into a null
    // item. Peek() reads the prefab without creating an object.
    for (engine::Prefab* p : tr->LikedItems) EXPECT_NE(p ? p->Peek<Item>() : nullptr, nullptr);
    auto* hm = engine::GameObject::FindObjectsOfType<HomelessMan>()[0];
    ASSERT_NE(hm->SpecialNoteObj, nullptr);
    EXPECT_NE(hm->SpecialNoteObj->Peek<SpecialNote>(), nullptr);

    // The can stands in its holder, its foot inside the cup, and the holder is what a day saves.
    engine::Transform& can = Spray::Instance->transform().parent()->gameObject().transform();
    ASSERT_NE(can.parent(), nullptr);
    engine::GameObject& holder = can.parent()->gameObject();
    EXPECT_EQ(holder.name, "Spray Holder");
    // The saved fixtures are found by position, so the holder has to stay fifth in that list. What
    // is saved is the holder, not the can, which the player may have left elsewhere.
    EXPECT_EQ(DeskSave::Fixtures()[4], &holder);
    engine::GameObject* back = holder.FindChild("Back");
    engine::GameObject* front = holder.FindChild("Front");
    ASSERT_TRUE(back && front);
    // Smaller z is nearer to the camera, so the order from the back is cup inside, can, cup front.
    EXPECT_GT(back->transform().position().z, can.position().z) << "the cup's inside is behind the can";
    EXPECT_LT(front->transform().position().z, can.position().z) << "the cup's front hides the can's foot";
    // The sprite's centre less half its height gives the can's lower edge. It has to lie below the
    // centre of the cup's front, but by less than 0.35, or the can would seem to float or to stick
    // out underneath.
    const float foot = can.position().y - can.gameObject().GetComponent<engine::SpriteRenderer>()->size.y / 2;
    const float cup = front->transform().position().y;
    EXPECT_GT(foot, cup - 0.35f);
    EXPECT_LT(foot, cup);
    // Only with the environment variable set does the test also place a thief and save a picture
    // for a look by eye.
    if (std::getenv("CLAIMDESK_SHOTS")) {
        Save::instance->PlayerPrefs.SetInt("Language", 0);
        Place<Thief>(gm->ThiefPrefab, 3);
        h->StepSeconds(2);
        engine::Engine::SaveScreenshot("/tmp/special_visitors.png");
    }
}

// The thief's walk gives the player a few seconds: sprayed from his arrival he is gone before the theft.
TEST_F(ShippedDesk, TheThiefStealsLateEnoughToBeSprayedAwayFirst) {
    GameManager* gm = GameManager::Instance;
    for (bool sprayed : {false, true}) {
        SCOPED_TRACE(sprayed);
        gm->SafeCashRegister = false;
        gm->Money = 5000;
        Thief* t = Place<Thief>(gm->ThiefPrefab);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->Slider.get(), nullptr);
        // Enough for his walk in. The spray flag is then set directly, which leaves out the can
        // and tests only whether draining him takes less time than his way to the till.
        h->StepSeconds(1.1f);
        EXPECT_TRUE(t->MessageBox->activeSelf()) << "arrived";
        t->IsSpray = sprayed;
        // The desk's day goes on meanwhile (conveyor losses and so on): the theft is read off its tally.
        const int before = StatisticManager::Instance->ThiefStolenMoney;
        // Long enough for either ending, the theft and the walk off or the early exit. With 5000
        // in the till the theft comes to its upper limit of 100.
        h->StepSeconds(8);
        EXPECT_FALSE(t->gameObject().activeSelf()) << "gone either way";
        EXPECT_EQ(StatisticManager::Instance->ThiefStolenMoney - before, sprayed ? 0 : 100);
    }
}

// The can on the desk reaches a thief at the counter when carried up under him.
TEST_F(ShippedDesk, TheCanCarriedUpToTheCounterSpraysTheThief) {
    GameManager* gm = GameManager::Instance;
    Thief* t = Place<Thief>(gm->ThiefPrefab, 3);
    ASSERT_NE(t, nullptr);
    h->StepSeconds(1.1f);
    ASSERT_NE(Spray::Instance, nullptr);
    // The spray script sits on the nozzle, a child; the parent is the can the pointer has to grab.
    engine::Transform& can = Spray::Instance->transform().parent()->gameObject().transform();
    engine::Camera* cam = engine::Camera::main();
    const engine::Vec2 from = cam->WorldToScreenPoint(can.position());
    const engine::Vec3 tp = t->transform().position();
    // The can stops 1.8 units below him, so it is the nozzle above it that has to reach.
    const engine::Vec2 to = cam->WorldToScreenPoint({tp.x, tp.y - 1.8f, tp.z});
    h->PointerMove(from);
    h->PointerDown(from);
    h->Step(2);
    // Moved in twenty parts with steps between, as a hand would do it, so the dragged body can
    // keep up.
    for (int i = 1; i <= 20; ++i) {
        h->PointerMove({from.x + (to.x - from.x) * i / 20, from.y + (to.y - from.y) * i / 20});
        h->Step(2);
    }
    h->Step(5);
    EXPECT_TRUE(Spray::Instance->SprayAnimator->activeSelf());
    EXPECT_TRUE(t->IsSpray);
    // The button stays down throughout, so he is driven off while the can is still being carried;
    // it is released only after the check.
    h->StepSeconds(1.5f);
    EXPECT_TRUE(t->dieOnce) << "sprayed away before the theft";
    h->PointerUp(to);
    h->Step(2);
}

// In the tutorial the thief stands frozen before the till, however long the player takes, until he is
// sprayed away; his leaving then sets the tutorial's flag and runs its step check. On a working day he
// steals on time and the tutorial hears nothing.
TEST_F(ShippedDesk, InTheTutorialTheThiefWaitsToBeSprayedAndReportsHisLeaving) {
    GameManager* gm = GameManager::Instance;
    for (bool tutorial : {true, false}) {
        SCOPED_TRACE(tutorial);
        gm->Tutorial = tutorial;
        gm->SafeCashRegister = false;
        gm->Money = 5000;
        // A controller made for this test alone, set to step 12, the one that waits for the thief.
        // Its step number shows whether his exit was reported.
        engine::GameObject* controller = engine::SceneManager::CreateObject("Tutorial");
        auto* script = controller->AddComponent<TutorialManager>();
        script->Active = true;
        script->Step = 12;
        Thief* t = Place<Thief>(gm->ThiefPrefab);
        ASSERT_NE(t, nullptr);
        const int before = StatisticManager::Instance->ThiefStolenMoney;
        // Far more than he needs on a working day, so still finding him there means he is really
        // held and not just slow.
        h->StepSeconds(20);
        if (tutorial) {
            ASSERT_TRUE(t->gameObject().activeSelf()) << "still at the till";
            // He is held by stopping his animator, so driving him off has to set the speed back to
            // 1, or the walk out would never end.
            EXPECT_EQ(t->animator->speed, 0);
            EXPECT_TRUE(t->MessageBox->activeSelf());
            EXPECT_EQ(StatisticManager::Instance->ThiefStolenMoney, before);
            EXPECT_EQ(script->Step, 12);
            t->IsSpray = true;
            h->StepSeconds(1.5f);
            EXPECT_TRUE(t->dieOnce);
            EXPECT_EQ(t->animator->speed, 1) << "the walk out plays";
            h->StepSeconds(1.5f);
            EXPECT_FALSE(t->gameObject().activeSelf());
            EXPECT_TRUE(script->ThiefSprayyed);
            EXPECT_EQ(script->Step, 13) << "his leaving moved the tutorial on";
        } else {
            EXPECT_FALSE(t->gameObject().activeSelf()) << "stole and went";
            EXPECT_EQ(StatisticManager::Instance->ThiefStolenMoney - before, 100);
            EXPECT_FALSE(script->ThiefSprayyed);
            EXPECT_EQ(script->Step, 12);
        }
        // Destroyed and stepped once, so the second round does not run with two tutorial managers
        // at a time.
        engine::GameObject::Destroy(controller);
        h->Step(1);
    }
}

// Once he has the money he walks off with his bubble put away; spraying him then neither turns him
// back to the start of his walk nor makes him grunt as if driven off.
TEST_F(ShippedDesk, AfterTheTheftTheThiefWalksOffAndALateSprayChangesNothing) {
    GameManager* gm = GameManager::Instance;
    gm->SafeCashRegister = false;
    gm->Money = 5000;
    Thief* t = Place<Thief>(gm->ThiefPrefab);
    ASSERT_NE(t, nullptr);
    const int before = StatisticManager::Instance->ThiefStolenMoney;
    // One step after placing him, before his animator is read.
    h->Step(1);
    ASSERT_NE(t->animator.get(), nullptr);
    // Steps frame by frame to catch the start of the walk off, so the late spray falls inside it.
    // The limit of 600 keeps a thief who never leaves from hanging the test; the assertion after
    // the loop reports him.
    for (int i = 0; i < 600 && !t->animator->IsInState("Leaving"); ++i) h->Step(1);
    ASSERT_TRUE(t->animator->IsInState("Leaving"));
    EXPECT_EQ(StatisticManager::Instance->ThiefStolenMoney - before, 100);
    EXPECT_FALSE(t->MessageBox->activeSelf());
    // Empties the record of played sounds, so a grunt found below could only come from the late
    // spray.
    engine::Audio::ClearPlayed();
    h->Step(3);
    const float walked = t->animator->stateTime();
    // Zero health stands in for a finished spraying. The clip time must go on growing, where a
    // second exit would set it back.
    t->health = 0;
    h->Step(3);
    EXPECT_GT(t->animator->stateTime(), walked);
    EXPECT_EQ(engine::Audio::LastPlayed("thief_grunt"), nullptr);

    // Sprayed away before the theft, he does grunt.
    Thief* t2 = Place<Thief>(gm->ThiefPrefab, 2);
    h->StepSeconds(1.2f);
    // The counterpart that gives the silence above its meaning: the same zero health before the
    // theft does produce the sound.
    t2->health = 0;
    h->Step(2);
    EXPECT_NE(engine::Audio::LastPlayed("thief_grunt"), nullptr);
}

// Each visitor opens with one of his own lines from the dialogue table, in the player's language;
// the troublemaker names a liked item that lies on the desk, so the player knows what calms him.
TEST_F(ShippedDesk, EachVisitorSpeaksALineInThePlayersLanguage) {
    GameManager* gm = GameManager::Instance;
    // The prefab's own component is read for the liked items. The second one is put on the desk
    // and listed there, so it is the only liked item the troublemaker can name.
    const Trouble* proto = gm->TroublePrefab->Peek<Trouble>();
    ASSERT_GE(proto->LikedItems.size(), 2u);
    Item* liked = proto->LikedItems[1]->Instantiate({0, -2, 5})->GetComponent<Item>();
    gm->ItemsOnTable.push_back(liked);
    h->Step(1);
    for (int lang = 0; lang < kLanguageCount; ++lang) {
        SCOPED_TRACE(Languages()[lang].name);
        Save::instance->PlayerPrefs.SetInt("Language", lang);
        Thief* thief = Place<Thief>(gm->ThiefPrefab, 0);
        auto* trouble = Place<Trouble>(gm->TroublePrefab, 1);
        auto* marketeer = Place<BlackMarketeer>(gm->BlackMarketeerPrefab, 2);
        auto* homeless = Place<HomelessMan>(gm->HomelessPrefab, 3);
        h->StepSeconds(1.6f);
        // Worked out after the language is switched, since the item's name is translated too.
        const std::string name = ItemDisplayName(*proto->LikedItems[1]->Peek<Item>());
        // A visitor picks one of his lines, so any of them may match. Each candidate gets the
        // item's name filled in as the bubble does. Empty lines are skipped, otherwise a missing
        // translation would match an empty bubble, and no '#' marker may be left in the shown
        // text. A failed assertion leaves only this helper, so the other visitors are still
        // checked.
        auto check = [&](engine::TextRenderer* text, const std::vector<int32_t>& lines, const char* who) {
            SCOPED_TRACE(who);
            ASSERT_NE(text, nullptr);
            EXPECT_TRUE(text->gameObject().activeInHierarchy());
            EXPECT_EQ(text->text.find('#'), std::string::npos) << text->text;
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](int32_t id) {
                const std::string line = DialogueText(id);
                return !line.empty() && text->text == NameInLine(line, name);
            })) << text->text;
        };
        check(thief->MessageText, thief->Dialogues, "thief");
        check(trouble->MessageText, trouble->Dialogues, "troublemaker");
        EXPECT_NE(trouble->MessageText->text.find(name), std::string::npos) << trouble->MessageText->text;
        check(marketeer->MessageText, marketeer->Dialogues, "black marketeer");
        check(homeless->MessageText, homeless->Dialogues, "homeless man");
        // Depth does not depend on the language, so one round is enough. A customer is created
        // just to read the depth of his bubble and then removed.
        if (lang == 0) {
            // Drawn at a customer's bubble depth, so desk items cover them no more than a request.
            engine::GameObject* c =
                gm->HumanGenerator.HumanPrefab->Instantiate(thief->transform().position());
            const float customer = c->FindChild("Bubble")->transform().position().z;
            engine::GameObject::Destroy(c);
            for (engine::GameObject* b : {thief->MessageBox.get(), trouble->MessageBox.get(),
                                          marketeer->MessageBox.get(), homeless->MessageBox.get()})
                EXPECT_FLOAT_EQ(b->transform().position().z, customer) << b->Path();
        }
        // Clears the counter slots, so the next language gets new visitors who pick and translate
        // their lines afresh.
        for (engine::Behaviour* v :
             std::initializer_list<engine::Behaviour*>{thief, trouble, marketeer, homeless})
            engine::GameObject::Destroy(&v->gameObject());
        h->Step(1);
    }
    Save::instance->PlayerPrefs.SetInt("Language", 0);
}

// Each waiting visitor speaks up with his own voice when he reaches the counter, and a troublemaker
// who waits in vain throws the desk about with a crash.
TEST_F(ShippedDesk, VisitorsAreHeardArrivingAndTheTroublemakerCrashes) {
    GameManager* gm = GameManager::Instance;
    // Created now but listed on the desk only further down, shortly before the scatter that needs
    // something to throw.
    Item* it =
        gm->TroublePrefab->Peek<Trouble>()->LikedItems[0]->Instantiate({0, -2, 5})->GetComponent<Item>();
    h->Step(1);
    engine::Audio::ClearPlayed();
    int slot = 0;
    for (engine::Prefab* p : {gm->TroublePrefab, gm->BlackMarketeerPrefab, gm->HomelessPrefab}) {
        SCOPED_TRACE(p->Name());
        auto* v = Place<WaitingVisitor>(p, slot++);
        h->StepSeconds(1.6f);
        ASSERT_TRUE(v->IsWaiting());
        // The clip is taken from the visitor's own audio source, so the test follows whatever
        // voice the prefab carries.
        const auto* voice = v->GetComponent<engine::AudioSource>();
        ASSERT_TRUE(voice && voice->clip);
        EXPECT_NE(engine::Audio::LastPlayed(voice->clip->Name()), nullptr);
    }
    auto* trouble = engine::GameObject::FindObjectsOfType<Trouble>()[0];
    ASSERT_NE(trouble->ScatterSound, nullptr);
    // Silent so far, which ties the crash heard later to the end of his wait.
    EXPECT_EQ(engine::Audio::LastPlayed(trouble->ScatterSound->Name()), nullptr);
    // Nothing handed over: his wait runs out, the desk is scattered.
    gm->ItemsOnTable.push_back(it);
    // The full wait plus half a second, counted from here although part of it has already passed,
    // so it is over in any case.
    h->StepSeconds(trouble->StandbyTime + 0.5f);
    EXPECT_NE(engine::Audio::LastPlayed(trouble->ScatterSound->Name()), nullptr);
}

// The visitors' lines are written in every language the dialogue table carries.
TEST_F(ShippedDesk, EveryVisitorLineIsTranslated) {
    GameManager* gm = GameManager::Instance;
    // Gathers the ids of all four visitors, read from the prefabs so that nothing has to be
    // placed. An empty list is reported on its own, since the loop below would pass over it in
    // silence.
    std::vector<int32_t> ids;
    for (engine::Prefab* p : {gm->TroublePrefab, gm->BlackMarketeerPrefab, gm->HomelessPrefab}) {
        const WaitingVisitor* v = p->Peek<WaitingVisitor>();
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(v->Dialogues.empty()) << p->Name();
        ids.insert(ids.end(), v->Dialogues.begin(), v->Dialogues.end());
    }
    const Thief* thief = gm->ThiefPrefab->Peek<Thief>();
    EXPECT_FALSE(thief->Dialogues.empty());
    ids.insert(ids.end(), thief->Dialogues.begin(), thief->Dialogues.end());
    for (int32_t id : ids) {
        const auto& all = CurrentDialogues().Dialogues;
        const auto r =
            std::find_if(all.begin(), all.end(), [&](const DialogueConfig& d) { return d.Id == id; });
        ASSERT_NE(r, all.end()) << "dialogue " << id;
        // Nine language columns. A cell may be absent or present but empty, and both count as
        // untranslated.
        for (const CellText* t : {&r->DialogueEn, &r->DialogueSc, &r->DialogueTc, &r->DialogueJ,
                                  &r->DialogueG, &r->DialogueS, &r->DialogueF, &r->DialogueP, &r->DialogueR})
            EXPECT_TRUE(t->has_value() && !(*t)->empty()) << "dialogue " << id;
    }
}

// Every note the homeless man can leave has a text, shown on the panel until its button closes it.
TEST_F(ShippedDesk, EveryHomelessNoteOpensWithItsTextAndTheButtonClosesIt) {
    GameManager* gm = GameManager::Instance;
    auto* hm = Place<HomelessMan>(gm->HomelessPrefab, 0);
    ASSERT_NE(hm, nullptr);
    ASSERT_NE(hm->SpecialNoteObj, nullptr);
    // The scene may already hold notes, so the end is compared with this count and not with zero.
    const size_t before = engine::GameObject::FindObjectsOfType<SpecialNote>().size();
    for (int id = 0; id < HomelessMan::kNoteCount; ++id) {
        SCOPED_TRACE(id);
        SpecialNote* n = hm->SpecialNoteObj->Instantiate({0, -1, 5})->GetComponent<SpecialNote>();
        // Set before the first step, so each id in the range is opened once instead of being left
        // to chance.
        n->Id = id;
        h->Step(1);
        n->OpenNote();
        h->Step(1);
        EXPECT_TRUE(gm->SpecialNotePanel->activeInHierarchy());
        EXPECT_FALSE(gm->SpecialNoteText->text.empty());
        // Calls the close method directly, without pressing the button on the panel.
        gm->CloseSpecialNote();
        EXPECT_FALSE(gm->SpecialNotePanel->activeSelf());
        // Gives the opened note time to remove itself before the next one is made.
        h->StepSeconds(0.7f);
    }
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<SpecialNote>().size(), before)
        << "each opened note is gone";
}

}  // namespace
