/*
 * Runs customer visits through a loaded game and checks what they leave behind: patience, the
 * speech bubble, payment, satisfaction, statistics and the recorded lists. A test calls Load with
 * the difficulty values it cares about, takes a Human from Customer, lets simulated time pass
 * through h, and ends the visit by a hand-over, a spray, a number left behind or running out of
 * patience. Results are read from the shared GameManager and StatisticManager and from the static
 * BundleProbe::amounts list, so loops over several visits reset or accumulate those values
 * deliberately. Later tests rebuild customers from the recorded lists by Id and follow the walk in
 * and out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/UI.h"
#include "game/content/Configurator.h"
#include "game/visitors/Banknote.h"
#include "game/visitors/Emoji.h"
#include "support/VisitorFixture.h"

using namespace game;
using namespace visitors_test;

namespace visitors_test {
// The probe's static amounts list holds one whole number per payment made. It outlives a single
// customer, which is why loops clear it before a new hand-over.
CLAIMDESK_COMPONENT(BundleProbe);
}

namespace {

class Customers : public VisitorTest {};

// The image whose fillAmount shows the share of patience left, from 1 down to 0.
engine::Image* Fill(Human* c) {
    return c->Slider.get();
}
// The bar is the parent of the fill image, so the Slider must sit under a parent: the result of
// parent() is used without a check.
engine::GameObject* Bar(Human* c) {
    return &c->Slider->transform().parent()->gameObject();
}
int Emojis() {
    return static_cast<int>(engine::GameObject::FindObjectsOfType<Emoji>().size());
}

}  // namespace

// The standby time is scaled by WaitMultiplier as a percentage, then cut by the daily decrease
// times the day, up to the cap. Here 40 x 150 / 100 = 60; day 1 takes off 2, day 2 takes 4, and
// day 3 would take 6 but the cap holds it at 5, so the wait stays at 55 from then on.
TEST_F(Customers, WaitTimeScalesStandbyAndLosesPatienceByDayUpToTheCap) {
    GameManager* gm = Load(
        {.difficulty = {{"StandbyTime", 40}, {"HumanWaitTimeDecrease", 2}, {"MaxHumanWaitTimeDecrease", 5}}});
    gm->WaitMultiplier = 150;
    // Passing false gives a customer that has not arrived yet, so the wait can be read for several
    // days before patience starts running.
    Human* c = Customer(false);
    struct Case {
        int day;
        float expected;
    } cases[] = {{1, 58}, {2, 56}, {3, 55}, {10, 55}};
    for (const auto& k : cases) {
        Calendar::Instance->Day = k.day;
        EXPECT_FLOAT_EQ(c->TotalWaitTime(), k.expected) << "day " << k.day;
    }

    // On day 2 the customer waits 56 s, the bar draining, then leaves with nothing.
    Calendar::Instance->Day = 2;
    c->Arrived();
    EXPECT_TRUE(gm->IsHumans[0]);
    // Half of the 56 seconds, so the fill should be at 0.5.
    h->StepSeconds(28);
    EXPECT_NEAR(Fill(c)->fillAmount, 0.5f, 0.01f);
    EXPECT_TRUE(c->IsWaiting());
    // The total is now 55.9 seconds, just short of the limit; the next 0.2 crosses it. The two
    // checks pin the leave to that narrow window.
    h->StepSeconds(27.9f);
    EXPECT_TRUE(c->IsWaiting());
    h->StepSeconds(0.2f);
    EXPECT_FALSE(c->IsWaiting());
    EXPECT_FALSE(gm->IsHumans[0]);
    EXPECT_FALSE(c->gameObject().activeSelf()) << "without a walk the customer is gone at once";
    EXPECT_EQ(c->itemStat, "");
}

// A standby of 10 less a cut of 20 is negative. The fill must still read 0 rather than a negative
// share, and the first frame must end the visit.
TEST_F(Customers, WaitOfZeroOrLessLeavesAtOnceScoredAsNoItem) {
    GameManager* gm = Load({.difficulty = {{"StandbyTime", 10},
                                           {"HumanWaitTimeDecrease", 20},
                                           {"MaxHumanWaitTimeDecrease", 20},
                                           {"NoItemSatisfaction", 5},
                                           {"FalseItemSatisfaction", 50}}});
    Human* c = Customer();
    EXPECT_LT(c->TotalWaitTime(), 0);
    h->Step();
    EXPECT_FLOAT_EQ(Fill(c)->fillAmount, 0);
    EXPECT_FALSE(c->IsWaiting());
    // NoItemSatisfaction is a percentage, so 5 adds 0.05. Had the visit been scored as a wrong
    // item, the 50 above would have given 0.5.
    EXPECT_FLOAT_EQ(gm->Satisfaction, 0.05f);
}

TEST_F(Customers, BasicModeHasNoBarAndNoTimedLeave) {
    GameManager* gm = Load({.difficulty = {{"BasicMode", true}, {"StandbyTime", 5}}});
    Human* c = Customer();
    EXPECT_FALSE(Bar(c)->activeSelf());
    // Six times the standby time, so a timed leave would have shown by now.
    h->StepSeconds(30);
    EXPECT_TRUE(c->IsWaiting());
    EXPECT_TRUE(gm->IsHumans[0]);
    c->GetItem(Loose(0));  // it still leaves by a hand-over
    EXPECT_FALSE(c->IsWaiting());
}

TEST_F(Customers, BubbleShowsTheRequestWithTheItemName) {
    Load({});
    Human* c = Customer();
    ASSERT_TRUE(c->TargetItem);
    const std::string& msg = c->Message;
    // The '#' in Message marks where the item name goes; the checks below rebuild the expected
    // text by swapping it for the name.
    const size_t hash = msg.find('#');
    ASSERT_NE(hash, std::string::npos) << msg;
    // The bubble breaks its own lines: the text reads the same without them, and the name stays whole.
    const std::string& name = c->TargetItem->ItemName;
    auto flat = [](std::string s) {
        std::erase_if(s, [](char ch) { return ch == '\n' || ch == ' '; });
        return s;
    };
    const std::string shown = c->MessageText2->text;
    EXPECT_EQ(flat(shown), flat(msg.substr(0, hash) + name + msg.substr(hash + 1))) << shown;
    // The comparison above ignores spaces and line breaks, so it would miss a name split over two
    // lines. This one looks for the name unbroken.
    EXPECT_NE(shown.find(name), std::string::npos) << shown;
    EXPECT_TRUE(c->MessageBox->activeSelf());
    c->Leave();
    EXPECT_FALSE(c->MessageBox->activeSelf());
    EXPECT_EQ(c->MessageText2->text, "");
}

// Each row varies what feeds the payment. MoneyMultiplier is a percentage, so 20 x 150 / 100 = 30,
// and MazharValues swaps the fixed 20 for the item's own value. The last two rows pay nothing
// although a tip and a bonus are set: an unclean item or a base amount of 0 cancels the whole
// payment, not just the extras.
TEST_F(Customers, RightItemPaysByBaseTipMultiplierAndQuickService) {
    GameManager* gm = Load({.difficulty = {{"TrueItemMoney", 20}, {"TrueItemSatisfaction", -0.05}}});
    struct Case {
        const char* what;
        float tip, multiplier, addition, trueMoney;
        bool mazhar, clean;
        std::vector<int> paid;
    } cases[] = {
        {"no tip", 0, 100, 0, 20, false, true, {20}},
        {"always a tip", 100, 100, 0, 20, false, true, {30}},
        {"money multiplier", 0, 150, 0, 20, false, true, {30}},
        {"item's own value", 0, 100, 0, 20, true, true, {30}},  // template 2 is worth 30
        // One frame of patience is gone by the first hand-over: trunc(20 + 10 x 0.9996).
        {"quick service bonus just after arrival", 0, 100, 10, 20, false, true, {29}},
        {"unclean item", 100, 100, 10, 20, false, false, {}},
        {"amount 0", 100, 100, 10, 0, false, true, {}},
    };
    int trueItems = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        BundleProbe::amounts.clear();
        gm->TipPossibility = k.tip;
        gm->MoneyMultiplier = k.multiplier;
        gm->HumanMoneyAddition = k.addition;
        // Every round moves satisfaction by -0.05, so it starts again from 0.5 to make 0.45 the
        // right answer each time. Unlike the wrong-item and no-item settings, TrueItemSatisfaction
        // is added as it stands, not as a percentage.
        gm->Satisfaction = 0.5f;
        Human::CleanCheck = [&](const Item&) { return k.clean; };
        Human* c = Customer();
        c->TrueItemMoney = k.trueMoney;
        c->MazharValues = k.mazhar;
        const int id = c->TargetItem->ItemId;
        // The own-value row needs template 2 for its value of 30, whatever the customer asked for.
        // Overwriting ItemId on the next line makes it count as the requested item while keeping
        // that value.
        Item* given = PutOnDesk(k.mazhar ? 2 : id);
        given->ItemId = id;
        c->GetItem(given);
        EXPECT_EQ(BundleProbe::amounts, k.paid);
        // A right item that earns nothing is left out of the TrueItem statistic, yet the visit
        // still ends with itemStat "t" and the same satisfaction change.
        if (!k.paid.empty()) ++trueItems;
        EXPECT_EQ(StatisticManager::Instance->TrueItem, trueItems);
        EXPECT_EQ(c->itemStat, "t");
        EXPECT_FLOAT_EQ(gm->Satisfaction, 0.45f) << "the right-item satisfaction either way";
        EXPECT_EQ(Emojis(), 1) << "a happy face";
        EXPECT_TRUE(given->willDelete) << "the item goes to the customer";
        // Long enough for the face to disappear, so the next round's count of one is its own.
        h->StepSeconds(1.7f);
        EXPECT_EQ(Emojis(), 0);
    }
}

TEST_F(Customers, QuickServiceBonusShrinksWithPatience) {
    GameManager* gm = Load({.difficulty = {{"TrueItemMoney", 20}, {"StandbyTime", 40}}});
    gm->TipPossibility = 0;
    gm->HumanMoneyAddition = 10;
    Human* c = Customer();
    // 30 of 40 seconds are gone, leaving 10 / 40 = 0.25 of the bonus: 20 + 2.5 = 22.5, paid as 22.
    h->StepSeconds(30);  // a quarter of the patience left
    c->GetItem(Loose(c->TargetItem->ItemId));
    EXPECT_EQ(BundleProbe::amounts, std::vector<int>{22}) << "trunc(20 + 10 * 0.25)";
}

// The item's whole value is taken from the balance: 5 - 12.5 = -7.5. The statistics keep whole
// numbers and drop the fraction, giving 12, while the text on screen still shows 12.5.
TEST_F(Customers, WrongItemCostsItsFullValueAndTheDisplayEndsTheGameOnce) {
    GameManager* gm = Load({.difficulty = {{"FalseItemSatisfaction", 10}}, .banknote = true});
    gm->Money = 5;
    Human* c = Customer();
    // Adding one and wrapping at 4 gives an id that differs from the requested one, whichever that
    // is.
    Item* wrong = Loose((c->TargetItem->ItemId + 1) % 4);
    wrong->ItemValue = 12.5f;
    c->GetItem(wrong);
    EXPECT_FLOAT_EQ(gm->Money, -7.5f);
    StatisticManager* s = StatisticManager::Instance;
    EXPECT_EQ(s->FalseItem, 1);
    EXPECT_EQ(s->MoneyEarned, -12);
    EXPECT_EQ(s->FalseItemMoney, 12);
    EXPECT_EQ(s->TrueItem, 0);
    EXPECT_EQ(c->itemStat, "f");
    EXPECT_FLOAT_EQ(gm->Satisfaction, 0.1f);
    EXPECT_TRUE(BundleProbe::amounts.empty());
    auto texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "-$12.5"), texts.end());
    EXPECT_TRUE(wrong->willDelete);

    h->StepSeconds(0.1f);
    EXPECT_TRUE(gm->IsGameOver);
    // The balance is still negative. Clearing the flag and restoring the time scale gives the
    // display another chance to end the game, which it must not take.
    gm->IsGameOver = false;
    engine::Time::timeScale = 1;
    h->StepSeconds(0.3f);
    EXPECT_FALSE(gm->IsGameOver) << "the display ends the game only once";
}

TEST_F(Customers, SprayingScoresAsAWrongItemAndHappensOnce) {
    GameManager* gm = Load({.difficulty = {{"FalseItemSatisfaction", 10}, {"NoItemSatisfaction", 3}}});
    Human* c = Customer();
    c->PepperSpray();
    EXPECT_EQ(c->itemStat, "f");
    EXPECT_FLOAT_EQ(gm->Satisfaction, 0.1f);
    EXPECT_EQ(Emojis(), 1);
    // After the first spray the visit is closed: a second spray, a leave and even the right item
    // must change nothing. A leave scored as no item would raise the total to 0.13.
    c->PepperSpray();
    c->Leave();
    c->GetItem(Loose(c->TargetItem->ItemId));
    EXPECT_FLOAT_EQ(gm->Satisfaction, 0.1f) << "a visit is scored once";
    EXPECT_TRUE(BundleProbe::amounts.empty());
    h->StepSeconds(50);
    EXPECT_FLOAT_EQ(gm->Satisfaction, 0.1f) << "no timed leave after an early one";
}

TEST_F(Customers, LeavingANumberScoresWrongOnlyWhenTheItemLiesOnTheDesk) {
    GameManager* gm = Load({.difficulty = {{"FalseItemSatisfaction", 10}, {"NoItemSatisfaction", 3}}});
    Human* c = Customer();
    // With nothing on the desk the search counts as no item: 3 percent, and itemStat stays empty.
    c->SearchTargetItem();
    EXPECT_EQ(c->itemStat, "");
    EXPECT_FLOAT_EQ(gm->Satisfaction, 0.03f);

    c = Customer();
    // A non-matching item goes down first, so the search has to look past it to find the requested
    // one.
    PutOnDesk((c->TargetItem->ItemId + 1) % 4);
    PutOnDesk(c->TargetItem->ItemId);
    c->SearchTargetItem();
    EXPECT_EQ(c->itemStat, "f");
    // Satisfaction carries over from the first customer: 0.03 + 0.10 = 0.13.
    EXPECT_FLOAT_EQ(gm->Satisfaction, 0.13f);
}

TEST_F(Customers, SpecialCustomersAskForADeskItemScoreTheirKindAndShowPlusOne) {
    // Both special kinds draw from a list with the single entry Item1. The item has id 1 but
    // position 0 in that list, which is why HumanItemIndex is expected to be 0 below.
    Json wanted = {{"Items", {"Item1"}}};
    GameManager* gm =
        Load({.difficulty = {{"SpecialHumanPossibility", 100},
                             {"SecurityTrueItemScore", 2},
                             {"SecurityFalseItemScore", -3},
                             {"SecurityNoItemScore", -1},
                             {"BlackMarketeerTrueItemScore", 4},
                             {"BlackMarketeerFalseItemScore", -5},
                             {"BlackMarketeerNoItemScore", -6},
                             {"TrueItemSatisfaction", 50}},
              .manager = {{"SecurityItemCategorizer", wanted}, {"BlackMarketItemCategorizer", wanted}}});
    gm->TipPossibility = 0;
    StatisticManager* s = StatisticManager::Instance;
    // This item stays on the desk for all six rounds, because the hand-overs use loose copies.
    // Each new customer can therefore ask for it again.
    Item* onDesk = PutOnDesk(1);
    struct Case {
        int outcome;  // 0 right, 1 wrong, 2 timed out
    } cases[] = {{0}, {1}, {2}, {0}, {1}, {2}};
    float security = 0, market = 0;
    for (const auto& k : cases) {
        // Both values are reset so that the earlier special customer does not count against the
        // next one.
        gm->IsSpecialHuman = false;
        gm->SpecialHumanCount = 0;
        Human* c = Customer();
        ASSERT_TRUE(c->IsSpecial());
        EXPECT_TRUE(gm->IsSpecialHuman);
        EXPECT_EQ(c->TargetItem.get(), onDesk) << "the desk item itself";
        const bool isSecurity = c->CharType == Human::CharacterType::SecurityGuard;
        EXPECT_EQ(gm->HumanSpriteIndex.back(), isSecurity ? 27 : 28) << "faces n-2 and n-1 of 29";
        EXPECT_EQ(gm->HumanItemIndex.back(), 0);
        EXPECT_FALSE(c->BoxButton->activeSelf()) << "special customers leave no number";
        BundleProbe::amounts.clear();
        if (k.outcome == 0) c->GetItem(Loose(1));
        if (k.outcome == 1) c->GetItem(Loose(2));
        if (k.outcome == 2) c->Leave();
        // Indexed by outcome, in the same order as the scores loaded above: right, wrong, no item.
        const float secDelta[] = {2, -3, -1}, mktDelta[] = {4, -5, -6};
        (isSecurity ? security : market) += (isSecurity ? secDelta : mktDelta)[k.outcome];
        EXPECT_FLOAT_EQ(s->SecurityScore, security);
        EXPECT_FLOAT_EQ(s->BlackMarketScore, market);
        auto texts = Texts();
        const bool plusOne = std::find(texts.begin(), texts.end(), "+1") != texts.end();
        EXPECT_EQ(plusOne, k.outcome == 0);
        EXPECT_EQ(BundleProbe::amounts, k.outcome == 0 ? std::vector<int>{20} : std::vector<int>{})
            << "paid too";
        EXPECT_FLOAT_EQ(gm->Satisfaction, 0) << "special customers leave the anger alone";
        EXPECT_FALSE(gm->IsSpecialHuman) << "cleared when it has gone";
        // Gives the "+1" text time to vanish; otherwise the following round, which expects none,
        // would find it.
        h->StepSeconds(2.1f);
    }
    // A total other than zero proves that this kind turned up at least once.
    EXPECT_NE(security, 0);
    EXPECT_NE(market, 0);
}

TEST_F(Customers, TableItemChanceAndAnEmptyDesk) {
    // A catalogue of 100 copies of one item: a desk pick always finds index 0, a catalogue draw
    // lands there one time in a hundred.
    Json catalogue = {{"Items", std::vector<std::string>(100, "Item0")}};
    GameManager* gm = Load({.manager = {{"Categorizer", catalogue}}});
    Human* c = Customer(false);
    // The share of requests for catalogue index 0 over n new customers at a given chance; StartSettings
    // takes the chance from the day's record.
    auto share = [&](int chance, int n) {
        gm->SelectedDifficultyGenerator.TableItemSelectChance = chance;
        // The list keeps growing over the calls, so counting starts at the entries added by this
        // one.
        const size_t from = gm->HumanItemIndex.size();
        for (int i = 0; i < n; ++i) c->UploadData();  // one new customer's draws, on the same object
        int zero = 0;
        for (size_t i = from; i < gm->HumanItemIndex.size(); ++i) zero += gm->HumanItemIndex[i] == 0;
        return static_cast<double>(zero) / n;
    };
    EXPECT_NEAR(share(100, 300), 0.01, 0.02) << "an empty desk: a catalogue draw whatever the chance";
    PutOnDesk(0);
    EXPECT_DOUBLE_EQ(share(100, 300), 1.0);
    // The desk is picked when a draw from 0 to 99 is not above the chance. At 0 that gives 0.01 +
    // 0.99 x 0.01 = 0.0199, and at -1 the desk is never picked, leaving 0.01. The tolerances keep
    // the two ranges apart: 0.0149 and up here, at most 0.014 below.
    EXPECT_NEAR(share(0, 6000), 0.0199, 0.005) << "a draw of 0 still picks the desk (1 in 100)";
    EXPECT_NEAR(share(-1, 6000), 0.01, 0.004);
}

TEST_F(Customers, UploadRecordsEveryDrawAndDownloadRestoresTheSameCustomer) {
    GameManager* gm = Load({});
    gm->HumanCount = 4;
    // One free slot per expected customer; the list must match HumanCount.
    gm->IsHumans.assign(4, false);
    Tick(1);
    ASSERT_EQ(gm->SummonedHumans.size(), 4u);
    // These lists run in parallel with the customer's Id as index, so they must grow together.
    for (auto* list : {&gm->HumanOrders, &gm->HumanMessageIndex, &gm->HumanItemIndex, &gm->HumanSpriteIndex,
                       &gm->HumanSoundIndex})
        EXPECT_EQ(list->size(), 4u);
    EXPECT_EQ(gm->HumanPhoneNumbers, std::vector<std::string>(4, "-"));
    EXPECT_EQ(gm->HumanTurn, 4);
    EXPECT_EQ(StatisticManager::Instance->CustomerCount, 4);

    for (int k = 0; k < 4; ++k) {
        Human* c = gm->SummonedHuman(k);
        EXPECT_EQ(c->Id, k);
        EXPECT_EQ(gm->HumanOrders[k], k);
        EXPECT_EQ(c->gameObject().transform().parent(), &h->Find("Slots/S" + std::to_string(k))->transform());
        EXPECT_LT(gm->HumanSpriteIndex[k], 26) << "customer faces stop before n-3";
        EXPECT_EQ(c->IsFemale(), gm->HumanSpriteIndex[k] <= 17);

        // A second copy given only the Id comes back as the same person.
        engine::GameObject* twin = gm->HumanGenerator.HumanPrefab->Instantiate({0, 0, 0});
        Human* t = twin->GetComponent<Human>();
        t->Id = k;
        // Reads the recorded choices at position Id instead of drawing new ones, so both copies
        // must agree on slot, gender, item, voice settings and face.
        t->DownloadData();
        EXPECT_EQ(t->Order, c->Order);
        EXPECT_EQ(t->Gender, c->Gender);
        EXPECT_EQ(t->TargetItem->ItemId, c->TargetItem->ItemId);
        EXPECT_EQ(t->GetComponent<Configurator>()->Id, c->GetComponent<Configurator>()->Id);
        EXPECT_EQ(t->spriteRenderer->sprite, c->spriteRenderer->sprite);
    }
}

// The third entry names a slot that is not there. It keeps its place as an empty position, so
// later Ids do not shift, and its phone number becomes "-" so that it cannot be dialled.
TEST_F(Customers, SavedCustomersComeBackHiddenAndBrokenEntriesCannotBeCalled) {
    GameManager* gm = Load({});
    GameData g;
    g.PhoneNumbers = {"51-234", "-", "59-999"};
    g.HumanOrders = {1, 0, 7};  // slot 7 does not exist
    g.HumanMessageIndex = {2, 0, 1};
    g.HumanItemIndex = {3, 1, 0};
    g.HumanSpriteIndex = {20, 4, 1};
    g.HumanSoundIndex = {0, 0, 0};
    gm->RestoreHumans(g);
    ASSERT_EQ(gm->SummonedHumans.size(), 3u);
    EXPECT_EQ(gm->HumanPhoneNumbers, (std::vector<std::string>{"51-234", "-", "-"}));
    EXPECT_EQ(gm->HumanOrders, (std::vector<int>{1, 0, 7})) << "positions stay the customers' Ids";
    Human* first = gm->SummonedHuman(0);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(first->Order, 1);
    EXPECT_EQ(first->TargetItem->ItemId, 3);
    // Face 20 lies above 17, the last female face.
    EXPECT_EQ(first->Gender, Human::GenderType::Male);
    EXPECT_EQ(first->GetComponent<Configurator>()->Id, 202);
    EXPECT_FALSE(first->BoxButton->activeSelf());
    EXPECT_EQ(gm->SummonedHuman(2), nullptr);

    // New customers continue the Ids after the saved ones.
    Human* c = Customer(false);
    EXPECT_EQ(c->Id, 3);
}

// The slot is marked taken on arrival, not when the walk begins, and freed when the customer turns
// to go, before the object is hidden at the end of the walk.
TEST_F(Customers, TheWalkInEndsInArrivedAndTheWalkOutInLeaved) {
    GameManager* gm = Load({.animatedCustomer = true});
    Human* c = Customer(false);
    ASSERT_TRUE(c->animator);
    h->StepSeconds(0.6f);
    EXPECT_FALSE(c->IsWaiting()) << "still walking in";
    EXPECT_FALSE(gm->IsHumans[0]);
    h->StepSeconds(0.7f);
    EXPECT_TRUE(c->IsWaiting());
    EXPECT_TRUE(gm->IsHumans[0]);
    EXPECT_NEAR(c->transform().localPosition.x, 0, 1e-4) << "standing at its slot";
    EXPECT_TRUE(c->MessageBox->activeSelf());

    c->GetItem(Loose(c->TargetItem->ItemId));
    EXPECT_FALSE(gm->IsHumans[0]) << "the slot is free as soon as it turns to go";
    EXPECT_TRUE(c->gameObject().activeSelf());
    h->StepSeconds(1.2f);
    EXPECT_FALSE(c->gameObject().activeSelf());

    // Called back, it walks in again.
    c->gameObject().SetActive(true);
    // Activating the object is followed by DownloadData, which restores the recorded customer and
    // starts the visit again.
    c->DownloadData();
    h->StepSeconds(1.3f);
    EXPECT_TRUE(c->IsWaiting());
}
