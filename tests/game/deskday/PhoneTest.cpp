// Calling customers back: the number format, the desk phone's keys, CallHuman and the call machine.
#include <gtest/gtest.h>

#include <set>

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "game/deskday/CallMachine.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/GeneralMovement.h"
#include "game/deskday/Note.h"
#include "game/deskday/SmartPhone.h"
#include "game/deskday/Timer.h"
#include "game/visitors/Human.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

using namespace game;

namespace {

// C1 and C2 share Order 1, so calling both makes them compete for one slot. The machine sits under
// a body with a sprite, whose colour shows the cooldown.
constexpr const char* kScene = R"({"name": "Phone", "objects": [
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Clock", "components": [{"type": "Timer"}]},
  {"name": "Manager", "components": [{"type": "GameManager", "Tutorial": true}]},
  {"name": "Phone", "components": [{"type": "SmartPhone"}]},
  {"name": "Machine Body", "position": [5, 0, 0], "components": [{"type": "SpriteRenderer"}], "children": [
     {"name": "Machine", "components": [{"type": "CallMachine", "Cooldown": 3}]}]},
  {"name": "C0", "components": [{"type": "Human", "Order": 0}]},
  {"name": "C1", "components": [{"type": "Human", "Order": 1}]},
  {"name": "C2", "components": [{"type": "Human", "Order": 1}]}
]})";

class Phone : public game::testing::TempDataFolder {
  protected:
    // HumanPhoneNumbers and SummonedHumans run in parallel: number i belongs to human i, and "-"
    // stands for no number. callingHumanIds is indexed by Order, with -1 for nobody called. The
    // clock is given 60 s because calls are refused once it reads 0.
    void SetUp() override {
        TempDataFolder::SetUp();
        h = std::make_unique<testing_support::Harness>(640, 360, false, 3);
        h->LoadScene(kScene);
        h->Step();
        gm = GameManager::Instance;
        gm->callingHumanIds.assign(5, -1);
        for (const char* n : {"C0", "C1", "C2"}) gm->SummonedHumans.push_back(h->Find(n));
        gm->HumanPhoneNumbers = {"51-111", "-", "52-222"};
        Timer::Instance->TotalSecond = 60;
    }
    void TearDown() override {
        h.reset();
        engine::Time::timeScale = 1;
        TempDataFolder::TearDown();
    }
    std::unique_ptr<testing_support::Harness> h;
    GameManager* gm = nullptr;
};

}  // namespace

// The dash arrives with the third digit, so 5, 5, 0 shows 55-0, and the fifth digit completes
// 55-017 and dials at once. C1 has index 1 and Order 1, so slot 1 then holds 1, and the spent
// number is replaced by "-".
TEST_F(Phone, KeysInsertTheDashAndAFullNumberDialsItself) {
    SmartPhone* p = SmartPhone::Instance;
    gm->HumanPhoneNumbers[1] = "55-017";
    const std::string expected[] = {"5", "55", "55-0", "55-01", SmartPhone::kCalling};
    int i = 0;
    for (const char* key : {"5", "5", "0", "1", "7"}) {
        p->Write(key);
        EXPECT_EQ(p->shown, expected[i++]);
    }
    EXPECT_EQ(gm->callingHumanIds[1], 1);
    EXPECT_EQ(gm->HumanPhoneNumbers[1], "-");
    p->Write("3");
    EXPECT_EQ(p->shown, std::string(SmartPhone::kCalling)) << "digits are ignored while calling";
    // The calling text stays about a second; until it clears, Write drops digits.
    h->StepSeconds(1.05f);
    EXPECT_EQ(p->shown, "");

    p->Write("5"), p->Write("cancel");
    EXPECT_EQ(p->shown, "");
    p->Write("5"), p->Write("call");
    EXPECT_EQ(p->shown, std::string(SmartPhone::kCalling))
        << "a short number is dialled too and matches nothing";
}

// A slot is picked by the human's Order and holds the human's index in SummonedHumans, so dialling
// C2 (index 2, Order 1) puts 2 in slot 1.
TEST_F(Phone, CallHumanCases) {
    gm->CallHuman("51-111");
    EXPECT_EQ(gm->callingHumanIds[0], 0);
    // The slot is emptied by hand so that a second match would show; the number itself was spent
    // by the first call.
    gm->callingHumanIds[0] = -1;
    gm->CallHuman("51-111");
    EXPECT_EQ(gm->callingHumanIds[0], -1) << "a number works once";

    gm->HumanPhoneNumbers[1] = "53-333";
    gm->CallHuman("53-333");
    gm->CallHuman("52-222");
    EXPECT_EQ(gm->callingHumanIds[1], 2) << "the later call for a slot wins";

    // By now all three numbers have been spent and read "-", so dialling that mark must not match
    // an entry.
    gm->CallHuman("-");
    EXPECT_EQ(gm->callingHumanIds, (std::vector<int>{-1, 2, -1, -1, -1}));

    gm->HumanPhoneNumbers[0] = "54-444";
    Timer::Instance->TotalSecond = 0;
    gm->CallHuman("54-444");
    EXPECT_EQ(gm->callingHumanIds[0], -1) << "no calls after the clock";
    EXPECT_EQ(gm->HumanPhoneNumbers[0], "54-444") << "and the number stays valid";
}

// The four free digits give 10,000 numbers. Drawing 300 blindly would make about 4.5 equal pairs
// on average, so a generator that ignored the list would very likely fail here.
TEST_F(Phone, NumbersHaveTheirFormatAndAreUnique) {
    // "5d-ddd"
    auto hasFormat = [](const std::string& n) {
        auto digit = [&](size_t i) { return n[i] >= '0' && n[i] <= '9'; };
        // The length is tested first, so the indexing after it stays within the string.
        return n.size() == 6 && n[0] == '5' && digit(1) && n[2] == '-' && digit(3) && digit(4) && digit(5);
    };
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) {
        std::string n = gm->NewPhoneNumber();
        ASSERT_TRUE(hasFormat(n)) << n;
        EXPECT_TRUE(seen.insert(n).second) << n;
        // Each number joins the list so that the next draw has it to avoid.
        gm->HumanPhoneNumbers.push_back(n);
    }
}

// The trigger callback is called directly, so the cases do not depend on physics contacts. The
// first three notes each break one condition (the name, Handed, mouseDrag) and leave the machine
// available; the fourth meets them all.
TEST_F(Phone, TheCallMachineDialsNotesAndCoolsDown) {
    h->WriteTemplate("NumberNote", R"({"name": "Note", "components": [{"type": "BoxCollider2D"},
      {"type": "GeneralMovement"}, {"type": "Note"}], "children": [{"name": "Label"}]})");
    auto* machine = h->Find("Machine Body/Machine")->GetComponent<CallMachine>();
    auto* body = h->Find("Machine Body")->GetComponent<engine::SpriteRenderer>();
    // A note just let go (Handed) unless it is lying there or still carried.
    auto note = [&](const std::string& text, const char* name = "Note", bool dropped = true,
                    bool carried = false) {
        engine::GameObject* go = engine::GameObject::Instantiate("NumberNote", engine::Vec3{0, 0, 0});
        go->name = name;
        go->GetComponent<Note>()->Text = text;
        go->GetComponent<GeneralMovement>()->Handed = dropped;
        go->GetComponent<GeneralMovement>()->mouseDrag = carried;
        return go->GetComponent<engine::Collider2D>();
    };
    machine->OnTriggerStay2D(note("51-111", "Money"));
    EXPECT_TRUE(machine->available) << "money is never dialled";
    machine->OnTriggerStay2D(note("51-111", "Note", false));
    EXPECT_TRUE(machine->available) << "a note lying over the slot (or picked up there) is not dialled";
    machine->OnTriggerStay2D(note("51-111", "Note", true, true));
    EXPECT_TRUE(machine->available) << "a note carried across the slot is not dialled";
    EXPECT_EQ(gm->callingHumanIds[0], -1);

    engine::Collider2D* first = note("51-111");
    machine->OnTriggerStay2D(first);
    EXPECT_EQ(gm->callingHumanIds[0], 0);
    EXPECT_FALSE(machine->available);
    EXPECT_EQ(body->color.g, 0);

    machine->OnTriggerStay2D(note("52-222"));
    EXPECT_EQ(gm->callingHumanIds[1], -1) << "ignored while cooling down";
    h->StepSeconds(3.1f);
    EXPECT_TRUE(machine->available);
    EXPECT_EQ(body->color.g, 1);
    // Five notes were made and one was dialled, which leaves four; the refused ones stay.
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<Note>().size(), 4u) << "the dialled note was drawn in";
}
