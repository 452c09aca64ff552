/*
 * Plays the day second by second and checks who turns up at each slot: a new customer, a called
 * one or one of four special visitors. Each test loads a manager with the settings it needs, lets
 * Slots reset the slot count and occupancy, then advances with Tick, directly or through
 * NewCustomersAt. Between ticks the tests alter the manager's own state, such as cash, desk items,
 * held slots and pending calls, to switch single conditions on or off.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/visitors/HomelessMan.h"
#include "support/VisitorFixture.h"

using namespace game;
using namespace visitors_test;

namespace {

class Scheduler : public VisitorTest {
  protected:
    // Slots that received a new customer in the last tick.
    std::vector<int> NewCustomersAt(int second) {
        GameManager* gm = GameManager::Instance;
        // Each new customer appends its slot number to HumanOrders, so the entries past the old
        // size belong to this tick. Visitors and returning called customers add nothing there.
        const size_t before = gm->HumanOrders.size();
        Tick(second);
        return {gm->HumanOrders.begin() + static_cast<long>(before), gm->HumanOrders.end()};
    }
    GameManager* Slots(GameManager* gm, int n) {
        gm->HumanCount = n;
        gm->IsHumans.assign(n, false);
        return gm;
    }
    // Visitors standing at the slots, by template name.
    std::map<std::string, int> Visitors() {
        std::map<std::string, int> out;
        // Each name gets an entry even at zero, so comparing with a full map also proves who did
        // not come.
        for (const char* v : {"Thief", "Marketeer", "Trouble", "Homeless"}) out[v] = CountNamed(v);
        return out;
    }
};

}  // namespace

TEST_F(Scheduler, EachSlotComesDueAtMultiplesOfItsPeriodUntilTheDayEnds) {
    GameManager* gm = Slots(Load({.difficulty = {{"NewHumanTimes", {10, 15}}, {"NewDayTime", 40}}}), 2);
    std::map<int, std::vector<int>> arrivals;
    // The loop runs past the day's end on purpose: 40, 45 and 50 are multiples too, but must stay
    // empty. That leaves 10, 15, 20 and two at 30, the five arrivals counted below.
    for (int s = 1; s <= 50; ++s)
        if (auto slots = NewCustomersAt(s); !slots.empty()) arrivals[s] = slots;
    // Nobody stands in the way: customers in these tests never reach the counter.
    const std::map<int, std::vector<int>> expected = {{10, {0}}, {15, {1}}, {20, {0}}, {30, {0, 1}}};
    EXPECT_EQ(arrivals, expected) << "second 40 is the day's end";
    EXPECT_EQ(gm->HumanTurn, 5);
    EXPECT_EQ(StatisticManager::Instance->CustomerCount, 5);
}

TEST_F(Scheduler, AHeldSlotAndSlotsBeyondTheDayCountGetNobody) {
    GameManager* gm = Slots(Load({}), 2);
    gm->IsHumans[0] = true;
    EXPECT_EQ(NewCustomersAt(1), std::vector<int>{1});
    gm->IsHumans[0] = false;
    EXPECT_EQ(NewCustomersAt(2), (std::vector<int>{0, 1})) << "slots 2 and 3 are closed on this day";
    for (engine::GameObject* c : h->Find("Slots/S0")->transform().children())
        EXPECT_EQ(c->transform().localPosition, engine::Vec3(0, 0, 0)) << "placed at the anchor";
}

TEST_F(Scheduler, AThiefNeedsCashAboveAHundredAndALowSecurityScore) {
    // ThiefPossibility 0 still lets a draw of 0 through: about one due second in a hundred.
    // No customer template: the free slot stays free, so every second tests for a thief.
    GameManager* gm = Slots(Load({.difficulty = {{"ThiefPossibility", 0}},
                                  .manager = {{"HumanGenerator", {{"HumanPrefab", nullptr}}}}}),
                            1);
    auto thieves = [&](float money, float security, int seconds) {
        gm->Money = money;
        gm->loadedData.SecurityScore = security;
        const int before = CountNamed("Thief");
        for (int s = 0; s < seconds; ++s) Tick(s % 900 + 1);  // inside the day
        return CountNamed("Thief") - before;
    };
    // At one chance in a hundred, 3000 seconds give about 30 thieves with a standard deviation of
    // about 5.5, so both limits lie more than three deviations away.
    const int rich = thieves(101, 0, 3000);
    EXPECT_GT(rich, 10);
    EXPECT_LT(rich, 55);
    // Each run breaks one condition: cash of exactly 100 is not enough, and a score of 30 keeps
    // thieves away even at 5000. Otherwise 500 seconds would bring about five.
    EXPECT_EQ(thieves(100, 0, 500), 0);
    EXPECT_EQ(thieves(5000, 30, 500), 0);
}

TEST_F(Scheduler, BlackMarketeerNeedsMoreThanTwentyDeskItemsAndTheIntroductions) {
    GameManager* gm = Slots(Load({.difficulty = {{"BlackMarketeerPossibility", 100}}, .items = 1}), 1);
    for (int i = 0; i < 20; ++i) PutOnDesk(0);
    Tick(1);
    EXPECT_EQ(CountNamed("Marketeer"), 0) << "exactly 20 items";
    engine::PlayerPrefs::SetInt("Speaker", 0);
    PutOnDesk(0);
    Tick(2);
    EXPECT_EQ(CountNamed("Marketeer"), 0) << "not before the day-4 introduction";
    engine::PlayerPrefs::SetInt("Speaker", 1);
    Tick(3);
    EXPECT_EQ(CountNamed("Marketeer"), 1) << "21 items";
    // Desk, preference and odds still favour him in these two seconds, so it is the visit already
    // made that keeps him away.
    Tick(4);
    Tick(5);
    EXPECT_EQ(CountNamed("Marketeer"), 1) << "once a day";
    EXPECT_EQ(gm->blackMarketeerVisitCount, 1);
}

TEST_F(Scheduler, SpecialVisitorsAreTestedInOrderAndBlockLaterSlotsForTheSecond) {
    GameManager* gm = Slots(Load({.difficulty = {{"ThiefPossibility", 100},
                                                 {"BlackMarketeerPossibility", 100},
                                                 {"TroublePossibility", 100},
                                                 {"HomelessPossibility", 100}},
                                  .items = 1}),
                            2);
    // 31 items exceed both the marketeer's limit of 20 and the troublemaker's 30, so at second 1
    // the order of the tests decides for the thief.
    for (int i = 0; i < 31; ++i) PutOnDesk(0);
    gm->callingHumanIds[0] = -1;
    using V = std::map<std::string, int>;
    gm->Money = 200;
    EXPECT_TRUE(NewCustomersAt(1).empty()) << "slot 1 waits for the next second";
    EXPECT_EQ(Visitors(), (V{{"Thief", 1}, {"Marketeer", 0}, {"Trouble", 0}, {"Homeless", 0}}));
    // Without cash the thief drops out. Second 2 goes to the marketeer, who comes once a day, and
    // seconds 3 and 4 bring a troublemaker each.
    gm->Money = 0;
    NewCustomersAt(2);
    NewCustomersAt(3);
    NewCustomersAt(4);
    EXPECT_EQ(Visitors(), (V{{"Thief", 1}, {"Marketeer", 1}, {"Trouble", 2}, {"Homeless", 0}}))
        << "troublemakers keep coming while more than 30 items lie on the desk";
    // Five items are below both limits, which lets the homeless man, last in the order, have his
    // turn.
    gm->ItemsOnTable.resize(5);
    NewCustomersAt(5);
    EXPECT_EQ(Visitors(), (V{{"Thief", 1}, {"Marketeer", 1}, {"Trouble", 2}, {"Homeless", 1}}));
    EXPECT_EQ(NewCustomersAt(6), (std::vector<int>{0, 1}));
    EXPECT_TRUE(gm->SummonedHumans.size() == 2 && gm->HumanPhoneNumbers.size() == 2)
        << "visitors are not customers";
    EXPECT_FALSE(gm->IsHumans[0]) << "a visitor does not hold the slot";
}

TEST_F(Scheduler, ACalledCustomerReturnsAtItsOwnSlotWithItsOwnTraits) {
    GameManager* gm = Slots(Load({.difficulty = {{"NewHumanTimes", {2, 3}}}}), 2);
    EXPECT_EQ(NewCustomersAt(3), std::vector<int>{1});
    Human* c = gm->SummonedHuman(0);
    c->Arrived();
    const int item = c->TargetItem->ItemId;
    const std::string request = c->MessageText2->text;
    c->Leave();
    ASSERT_FALSE(c->gameObject().activeSelf());

    // The index is the slot, the value the customer's place in SummonedHumans, and -1 means no
    // call. Second 4 is a multiple of slot 0's period 2 but not of slot 1's 3, so the call stays
    // pending.
    gm->callingHumanIds[1] = 0;
    EXPECT_EQ(NewCustomersAt(4), std::vector<int>{0}) << "slot 0 is due; the call waits for slot 1";
    EXPECT_FALSE(c->gameObject().activeSelf());
    const size_t customers = gm->SummonedHumans.size();
    gm->IsHumans[0] = true;  // someone stands at slot 0
    // Second 6 is due for both slots. Slot 0 is held, and slot 1 serves the call, which adds to
    // neither HumanOrders nor SummonedHumans.
    EXPECT_TRUE(NewCustomersAt(6).empty()) << "the called customer instead of a new one";
    EXPECT_EQ(gm->SummonedHumans.size(), customers);
    EXPECT_TRUE(c->gameObject().activeSelf());
    EXPECT_EQ(gm->callingHumanIds[1], -1);
    c->Arrived();
    EXPECT_EQ(c->TargetItem->ItemId, item);
    EXPECT_EQ(c->MessageText2->text, request);
    EXPECT_TRUE(gm->IsHumans[1]);

    // A call for a customer that is gone is dropped without harm.
    gm->SummonedHumans[0] = nullptr;
    gm->IsHumans[1] = false;
    gm->callingHumanIds[1] = 0;
    // Second 9 is due for slot 1 alone. The dropped call still uses up that turn: it is cleared,
    // and no new customer comes in its place.
    EXPECT_TRUE(NewCustomersAt(9).empty());
    EXPECT_EQ(gm->callingHumanIds[1], -1);
}

TEST_F(Scheduler, SpecialCustomerKindIsEvenWhenBothAreWantedAndAtMostThreeADay) {
    GameManager* gm = Slots(Load({.difficulty = {{"SpecialHumanPossibility", 100}},
                                  .manager = {{"SecurityItemCategorizer", {{"Items", {"Item1"}}}},
                                              {"BlackMarketItemCategorizer", {{"Items", {"Item2"}}}}}}),
                            1);
    PutOnDesk(1);
    PutOnDesk(2);
    int security = 0, market = 0;
    for (int s = 1; s <= 400; ++s) {
        // Clearing the flag and the count before each tick lifts the one-at-a-time and three-a-day
        // limits, so with odds of 100 all 400 customers are special.
        gm->IsSpecialHuman = false;
        gm->SpecialHumanCount = 0;
        Tick(s);
        Human* c = gm->SummonedHuman(static_cast<int>(gm->SummonedHumans.size()) - 1);
        security += c->CharType == Human::CharacterType::SecurityGuard;
        market += c->CharType == Human::CharacterType::BlackMarketeer;
        EXPECT_EQ(c->TargetItem->ItemId, c->CharType == Human::CharacterType::SecurityGuard ? 1 : 2);
    }
    EXPECT_EQ(security + market, 400);
    // An even choice over 400 draws has a standard deviation of 10, so the tolerance of 40 is four
    // deviations.
    EXPECT_NEAR(security, 200, 40);

    // Never two at once, and three a day.
    gm->IsSpecialHuman = false;
    gm->SpecialHumanCount = 0;
    std::vector<Human::CharacterType> kinds;
    for (int s = 401; s <= 410; ++s) {
        Tick(s);
        Human* c = gm->SummonedHuman(static_cast<int>(gm->SummonedHumans.size()) - 1);
        kinds.push_back(c->CharType);
        if (c->IsSpecial()) c->Leaved();  // gone again: the next one may come
    }
    const long specials =
        std::count_if(kinds.begin(), kinds.end(), [](auto k) { return k != Human::CharacterType::Normal; });
    // The odds stay at 100 and each special customer leaves at once, so the daily limit is what
    // makes the other seven normal.
    EXPECT_EQ(specials, 3);
    EXPECT_EQ(gm->SpecialHumanCount, 3);

    // With only a security item on the desk every special customer is a guard.
    gm->ItemsOnTable.erase(gm->ItemsOnTable.begin() + 1);
    gm->SpecialHumanCount = 0;
    for (int s = 411; s <= 420; ++s) {
        gm->IsSpecialHuman = false;
        Tick(s);
        EXPECT_NE(gm->SummonedHuman(static_cast<int>(gm->SummonedHumans.size()) - 1)->CharType,
                  Human::CharacterType::BlackMarketeer);
    }
}

// A special visitor does not hold his slot, yet no customer is placed on top of him: the slot comes
// due again once he has gone.
TEST_F(Scheduler, NobodyIsPlacedOnTopOfAVisitorStillAtTheCounter) {
    h->WriteTemplate("StandingHomeless", R"({"name": "Homeless", "components": [
        {"type": "HomelessMan", "StandbyTime": 3}]})");
    GameManager* gm = Slots(Load({.difficulty = {{"HomelessPossibility", 100}},
                                  .manager = {{"HomelessPrefab", "StandingHomeless"}}}),
                            1);
    EXPECT_TRUE(NewCustomersAt(1).empty());
    ASSERT_EQ(CountNamed("Homeless"), 1);
    EXPECT_TRUE(NewCustomersAt(2).empty()) << "he is still there";
    // The slot reads as free, so the empty second 2 comes from the visitor standing there and not
    // from IsHumans.
    EXPECT_FALSE(gm->IsHumans[0]);
    auto* hm = h->Find("Slots/S0/Homeless")->GetComponent<HomelessMan>();
    hm->Arrived();
    h->StepSeconds(3.5f);  // waited out, and with no walk to play he is gone at once
    EXPECT_FALSE(hm->gameObject().activeSelf());
    EXPECT_EQ(NewCustomersAt(3), std::vector<int>{0});
}
