// A customer leaves a number, the player calls it and the customer comes back to its slot.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "game/deskday/Note.h"
#include "game/deskday/Timer.h"
#include "game/persistence/StatisticManager.h"
#include "game/visitors/HumanButton.h"
#include "support/VisitorFixture.h"

using namespace game;
using visitors_test::VisitorTest;

TEST_F(VisitorTest, ANumberLeftIsCalledOnceAndTheCustomerReturns) {
    h->WriteTemplate("PhoneNote", R"({"name": "Note", "components": [{"type": "Note"}],
      "children": [{"name": "Label", "components": [{"type": "TextRenderer"}]}]})");
    h->WriteTemplate("Marker", R"({"name": "NotePosition"})");
    h->WriteTemplate(
        "NumberButton",
        R"({"name": "Button", "components": [{"type": "HumanButton", "Id": 1, "Note": "PhoneNote"}]})");
    // Templates are written before the scene loads, which resolves the manager's template fields.
    GameManager* gm = Load({});
    engine::GameObject* marker = engine::GameObject::Instantiate("Marker", engine::Vec3{1.5f, -1, 0});
    ASSERT_NE(marker, nullptr);
    Timer::Instance->TotalSecond = 100;

    Human* c = Customer();
    ASSERT_NE(c, nullptr);
    const int k = c->Id;
    const int wanted = c->TargetItem ? c->TargetItem->ItemId : -1;
    // The button sits under the customer's number sign, two levels down.
    ASSERT_TRUE(c->BoxButton);
    engine::GameObject* button = engine::GameObject::Instantiate("NumberButton", &c->BoxButton->transform());
    button->GetComponent<HumanButton>()->Press();

    const std::string number = gm->HumanPhoneNumbers.at(k);
    EXPECT_EQ(number.size(), 6u);
    EXPECT_EQ(number[0], '5');
    EXPECT_EQ(number[2], '-');
    EXPECT_EQ(StatisticManager::Instance->PhoneNumberCount, 1);
    EXPECT_FALSE(c->IsWaiting()) << "the customer leaves";
    EXPECT_FALSE(button->activeSelf()) << "one number per customer";
    const auto notes = engine::GameObject::FindObjectsOfType<Note>();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->Text, number);
    EXPECT_NEAR(notes[0]->transform().position().x, 1.5f, 1e-4);

    h->StepSeconds(5);  // gone from the counter
    c->gameObject().SetActive(false);
    gm->IsHumans.assign(gm->IsHumans.size(), false);
    gm->CallHuman(number);
    EXPECT_EQ(gm->callingHumanIds[c->Order], k);
    EXPECT_EQ(gm->HumanPhoneNumbers[k], "-");
    const size_t customers = gm->SummonedHumans.size();
    Tick(100);
    EXPECT_EQ(gm->SummonedHumans.size(), customers) << "no new customer at the called slot";
    EXPECT_TRUE(c->gameObject().activeSelf());
    EXPECT_EQ(c->TargetItem ? c->TargetItem->ItemId : -1, wanted) << "asking for the same item";
    EXPECT_EQ(gm->callingHumanIds[c->Order], -1);
}

// The player calls at once and the slot comes due while the customer is still walking out: the call
// is not used up on a customer that then vanishes; it turns back and waits at the counter again.
TEST_F(VisitorTest, ACustomerCalledBackDuringItsWalkOutComesBack) {
    visitors_test::Desk d;
    d.animatedCustomer = true;
    GameManager* gm = Load(d);
    Timer::Instance->TotalSecond = 100;
    Human* c = Customer(false);
    ASSERT_NE(c, nullptr);
    h->StepSeconds(1.5f);  // walked in
    ASSERT_TRUE(c->IsWaiting());
    const int k = c->Id;
    gm->HumanPhoneNumbers[k] = "55-123";
    c->SearchTargetItem();  // leaves, as after leaving a number
    h->StepSeconds(0.3f);
    ASSERT_TRUE(c->gameObject().activeSelf()) << "still walking out";

    gm->CallHuman("55-123");
    const size_t customers = gm->SummonedHumans.size();
    Tick(50);
    EXPECT_EQ(gm->callingHumanIds[c->Order], -1);
    EXPECT_EQ(gm->SummonedHumans.size(), customers) << "no new customer at the called slot";
    h->StepSeconds(2.5f);
    EXPECT_TRUE(c->gameObject().activeSelf()) << "the called customer vanished with its walk-out";
    EXPECT_TRUE(c->IsWaiting()) << "the called customer is not back at the counter";
}
