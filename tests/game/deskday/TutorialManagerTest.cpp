// The tutorial's steps, its timed sequences and the desk's hooks, on a small desk in tutorial mode
// with the scripted visitors and items as plain objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/content/Configurator.h"
#include "game/deskday/Journal.h"
#include "game/deskday/SmartPhone.h"
#include "game/deskday/TutorialManager.h"
#include "game/persistence/JsonPlayerPrefs.h"
#include "game/persistence/PrefKeys.h"
#include "game/tools/MinigameManager.h"
#include "game/tools/MultiPurposeButton.h"
#include "game/visitors/Human.h"
#include "game/visitors/HumanButton.h"
#include "game/visitors/PayMoney.h"
#include "game/visitors/Thief.h"
#include "support/ItemFixture.h"

using namespace game;
using deskday_testing::ItemDesk;

namespace {

// Starts with a comma because it is spliced in behind the objects ItemDesk already lists. Each cue
// ties a step to a timed sequence, with a Delay where given: step 1 starts sequence 1 after 3 s.
// The scripted visitors and the item batches begin inactive, so a test can tell that a sequence
// brought them in by seeing them active.
const char* kTutorialObjects = R"(,
  {"name": "Services", "components": [{"type": "Save"}]},
  {"name": "Tutorial", "components": [{"type": "TutorialManager", "Active": true,
     "Bubble": "Tutorial Bubble", "OkButton": "Tutorial Bubble/OK Button", "Text": "Tutorial Bubble/Description",
     "Security": "Security", "Marketeer": "Marketeer", "Items": "Items", "Items2": "Items2",
     "HumanObj": "HumanObj", "HumanObj2": "HumanObj2", "HumanObj3": "HumanObj3", "Phone": "Phone",
     "Thief": "Thief", "CleaningTrigger": "Cleaning", "StickerTrigger": "Sticker", "JournalObj": "JournalObj",
     "Box": "Box",
     "Cues": [{"Step": 1, "Sequence": 1, "Delay": 3}, {"Step": 6, "Sequence": 2}, {"Step": 8, "Sequence": 3},
              {"Step": 9, "Sequence": 5}, {"Step": 12, "Sequence": 6}, {"Step": 14, "Sequence": 7},
              {"Step": 18, "Sequence": 8}, {"Step": 21, "Sequence": 9}]}]},
  {"name": "Tutorial Bubble", "active": false, "children": [
     {"name": "Description", "components": [{"type": "TextRenderer"}, {"type": "Configurator", "Type": 10}]},
     {"name": "OK Button", "components": [{"type": "MultiPurposeButton", "Id": 2}]}]},
  {"name": "Security", "active": false}, {"name": "Marketeer", "active": false},
  {"name": "Items", "active": false}, {"name": "Items2", "active": false},
  {"name": "HumanObj", "active": false, "components": [{"type": "Human"}]},
  {"name": "HumanObj2", "active": false, "components": [{"type": "Human"}],
   "children": [{"name": "Canvas", "children": [{"name": "Number", "components": [{"type": "HumanButton", "Id": 3}]}]}]},
  {"name": "HumanObj3", "active": false, "components": [{"type": "Human"}]},
  {"name": "Phone", "active": false, "components": [{"type": "SmartPhone", "Tutorial": true}]},
  {"name": "Thief", "active": false, "components": [{"type": "Thief"}]},
  {"name": "Cleaning"}, {"name": "Sticker"}, {"name": "Box", "active": false},
  {"name": "JournalObj", "components": [{"type": "BoxCollider2D", "size": [2, 2]},
     {"type": "Journal", "Mark": "JournalObj/Mark", "JournalPanel": "Panel", "EndDayButton": "Panel/End Day",
      "StatisticPanel": "Panel/Statistics", "StickerPanel": "Panel/Stickers"}],
   "children": [{"name": "Sound"}, {"name": "Mark", "active": false}]},
  {"name": "Panel", "active": false, "children": [{"name": "End Day", "active": false}, {"name": "Statistics"},
                                                  {"name": "Stickers", "active": false}]})";

// Record 0 is told apart from the others by its pay and patience.
const char* kManagerFields =
    R"(, "PayMoneyObject": "Pay", "DifficultyGenerators": [{"id": 0, "TrueItemMoney": 77, "StandbyTime": 500},
    {"id": 1, "TrueItemMoney": 55}, {"id": 2, "TrueItemMoney": 55}, {"id": 3, "TrueItemMoney": 55}])";

class TutorialDesk : public ItemDesk {
  protected:
    // The order matters: the templates are written before LoadDesk, whose manager names Pay as its
    // money object, and the instance is read once the desk is loaded. Game is a scene of one plain
    // object, so that the tutorial's end has somewhere to go without starting a real desk.
    void SetUp() override {
        ItemDesk::SetUp();
        engine::SceneManager::SetBuildList({"MainMenu", "Game", "Shop", "Map", "Tutorial"});
        h->WriteScene("Game", R"({"objects": [{"name": "Ordinary desk"}]})");
        MakeTemplates(3);
        h->WriteTemplate("Pay", R"({"name": "Pay", "components": [{"type": "PayMoney"}]})");
        LoadDesk(kTutorialObjects, kManagerFields);
        t = TutorialManager::Instance;
        ASSERT_NE(t, nullptr);
    }
    void TearDown() override {
        engine::SceneManager::SetBuildList({});
        ItemDesk::TearDown();
    }

    bool Shown(const std::string& name) const {
        engine::GameObject* o = h->Find(name);
        return o && o->activeSelf();
    }
    // Looks at the button's own switch, not its parents', so it can be true while the bubble
    // around it is hidden, as happens at step 21.
    bool OkShown() const { return t->OkButton && t->OkButton->activeSelf(); }
    int TextShown() const { return t->Text ? t->Text->Id : -1; }
    // The OK button as the player presses it.
    void PressOk() { t->OkButton->GetComponent<MultiPurposeButton>()->Press(); }
    // Puts the tutorial at a step with every action flag cleared.
    void At(int step) {
        // Assigns the fields directly, so a test gets there without playing the steps before. The
        // flags are cleared because a step whose action is already done moves on without waiting.
        t->Step = step;
        t->Rotate = t->HumanItem = t->HumanCalled = t->PayMoneyGetted = false;
        t->ThiefSprayyed = t->CleaningDone = t->StickersDone = false;
    }
    // Reads the file through a fresh JsonPlayerPrefs, so the answer is what has been written to
    // disk. The -1 tells a missing entry from a stored 0.
    int FileToggle() const {
        return JsonPlayerPrefs(File("Preferences.json")).GetInt(FileKeys::TutorialToggle.name, -1);
    }
    // Presses at (x, y), carries a little and lets go, turning with Q for some frames when asked.
    void DragAndDrop(Item* it, int turnFrames = 0) {
        // The start point is kept, as the item moves with the pointer. Each input is followed by a
        // frame so that the press, the carry and the release are seen one after another, and the
        // turn falls between press and release, while the item is held.
        engine::Vec3 p = it->transform().position();
        h->PointerMove(Screen(p.x, p.y));
        h->Step();
        h->PointerDown(Screen(p.x, p.y));
        h->Step();
        h->PointerMove(Screen(p.x + 0.5f, p.y));
        h->Step(2);
        if (turnFrames > 0) {
            h->KeyDown(engine::Key::Q);
            h->Step(turnFrames);
            h->KeyUp(engine::Key::Q);
            h->Step();
        }
        h->PointerUp(Screen(p.x + 0.5f, p.y));
        h->Step();
    }

    TutorialManager* t = nullptr;
};

}  // namespace

// The script allows one second for security and half a second more for the bubble, so nothing
// shows at 0.9 s, security does by 1.1 s and the bubble by 1.6 s.
TEST_F(TutorialDesk, OpensWithTheFirstRecordAndWaitsOnGameTime) {
    EXPECT_EQ(gm->SelectedDifficultyGenerator.TrueItemMoney, 77) << "the first difficulty record";
    EXPECT_EQ(t->Step, 0);
    h->StepSeconds(0.9f);
    EXPECT_FALSE(Shown("Security"));
    h->StepSeconds(0.2f);
    EXPECT_TRUE(Shown("Security"));
    EXPECT_FALSE(Shown("Tutorial Bubble"));
    h->StepSeconds(0.5f);
    EXPECT_TRUE(Shown("Tutorial Bubble"));

    PressOk();
    EXPECT_EQ(t->Step, 1);
    EXPECT_EQ(TextShown(), 1);
    PressOk();
    EXPECT_EQ(t->Step, 1) << "OK on step 1 does nothing";

    // Paused, the conveyor's cue waits however long the player reads.
    engine::Time::timeScale = 0;
    // StepSeconds still runs ten seconds of frames, but at time scale 0 none of it counts towards
    // the 3 s delay.
    h->StepSeconds(10);
    EXPECT_EQ(t->Step, 1);
    engine::Time::timeScale = 1;
    h->StepSeconds(3.05f);
    EXPECT_EQ(t->Step, 2);
    EXPECT_EQ(TextShown(), 2);
    EXPECT_FALSE(OkShown());
    EXPECT_FALSE(Shown("Items"));
    h->StepSeconds(2.05f);
    EXPECT_TRUE(Shown("Items"));
}

// Presses OK at a step and looks at the step, the button and the text afterwards. Steps 4, 6, 8,
// 10, 12, 14 and 18 ask for an action, so OK holds there until the flag is set; reaching such a
// step hides the button, and leaving it with the action done shows it again. Steps 2, 20 and 21
// are absent, as they have rules of their own, tested further down.
TEST_F(TutorialDesk, StepTable) {
    enum Ok { Kept, Hidden, ShownOk };
    struct Case {
        int step;
        bool flag;  // the step's action done (where the step asks for one)
        int after;
        Ok ok;
    };
    const Case cases[] = {
        {0, false, 1, Kept},      {-3, false, -2, Kept},    {22, false, 23, Kept},   {1, false, 1, Kept},
        {3, false, 4, Hidden},    {5, false, 6, Hidden},    {7, false, 8, Hidden},   {9, false, 10, Hidden},
        {11, false, 12, Hidden},  {13, false, 14, Hidden},  {17, false, 18, Hidden}, {15, false, 16, ShownOk},
        {16, false, 17, ShownOk}, {19, false, 20, ShownOk}, {4, false, 4, Kept},     {4, true, 5, ShownOk},
        {6, false, 6, Kept},      {6, true, 7, ShownOk},    {8, false, 8, Kept},     {8, true, 9, ShownOk},
        {10, false, 10, Kept},    {10, true, 11, ShownOk},  {12, false, 12, Kept},   {12, true, 13, ShownOk},
        {14, false, 14, Kept},    {14, true, 15, ShownOk},  {18, false, 18, Kept},   {18, true, 19, ShownOk},
    };
    // Each row runs with the button hidden and with it shown, because a single run could not tell
    // Kept from a forced state.
    for (const Case& c : cases)
        for (bool okBefore : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "step " << c.step << " flag " << c.flag << " ok " << okBefore);
            At(c.step);
            // All the flags are set together, so the table shows that a step moves once its action
            // is done, not which flag it reads; the hook test covers that.
            t->Rotate = t->HumanItem = t->HumanCalled = t->PayMoneyGetted = c.flag;
            t->ThiefSprayyed = t->CleaningDone = t->StickersDone = c.flag;
            t->OkButton->SetActive(okBefore);
            // No step in the table leads to 99, so it survives just where the press did not move
            // the step.
            t->Text->Id = 99;
            PressOk();
            EXPECT_EQ(t->Step, c.after);
            EXPECT_EQ(OkShown(), c.ok == Kept ? okBefore : c.ok == ShownOk);
            EXPECT_EQ(TextShown(), c.after != c.step ? c.after : 99) << "a new step shows its own record";
        }
}

// What counts is the number of items on the desk at the drop: the first two drops happen with two
// there, and the next, with three there, completes step 2. The last drop also finds three but must
// leave step 3 alone.
TEST_F(TutorialDesk, OnlyTheThirdItemOnTheDeskAdvancesStepTwo) {
    Item* first = PlaceOnDesk(0, -2, 1);
    Item* second = PlaceOnDesk(1, 0, 1);
    h->Step(2);
    At(2);
    t->OkButton->SetActive(false);  // as the conveyor's sequence leaves it
    DragAndDrop(first);
    DragAndDrop(second);
    EXPECT_EQ(t->Step, 2) << "two items on the desk";
    EXPECT_FALSE(OkShown());
    Item* third = PlaceOnDesk(2, 2, 1);
    h->Step(2);
    DragAndDrop(third);
    EXPECT_EQ(t->Step, 3);
    EXPECT_TRUE(OkShown());
    DragAndDrop(first);
    EXPECT_EQ(t->Step, 3) << "a drop at another step is ordinary play";
}

TEST_F(TutorialDesk, ATurnAdvancesStepFourOneSecondLaterAndOnlyOnce) {
    Item* it = PlaceOnDesk(0, 0, 1);
    h->Step(2);
    At(4);
    DragAndDrop(it, 10);  // ten frames of turning report one rotation
    EXPECT_EQ(t->Step, 4) << "not at once";
    EXPECT_FALSE(t->Rotate);
    // From the start of the turn DragAndDrop spends 12 frames, 0.2 s at sixty a second, so about
    // 0.9 s have passed after this wait and the one-second delay is still running.
    h->StepSeconds(0.7f);
    EXPECT_EQ(t->Step, 4);
    h->StepSeconds(0.4f);
    EXPECT_TRUE(t->Rotate);
    EXPECT_EQ(t->Step, 5);
    EXPECT_TRUE(OkShown());
    // If each turning frame had started a delay of its own, the late ones would fall due within
    // this wait and push the step further.
    h->StepSeconds(1.5f);
    EXPECT_EQ(t->Step, 5) << "the later frames of the same turn did not skip step 5";
}

// Each hook from the code that owns the event, at its step and at step 3, where any step check would
// advance: outside its step a hook must not even ask.
TEST_F(TutorialDesk, EveryHookActsOnlyAtItsStep) {
    struct Hook {
        const char* name;
        int step;
        std::function<void()> fire;
        float settle = 0;  // game seconds the effect takes
    };
    // Leaving switches the object off, so it is switched on again before each round.
    auto leave = [](engine::GameObject* o) {
        o->SetActive(true);
        o->GetComponent<Human>()->Leaved();
    };
    const Hook hooks[] = {
        {"item dropped", 2, [this] { t->ItemDropped(); }},
        {"item turned", 4, [this] { t->ItemRotated(); }, 1.1f},
        {"first customer left", 6, [&] { leave(t->HumanObj); }},
        {"called-back customer left", 9, [&] { leave(t->HumanObj3); }},
        {"55-017 called", 8,
         [this] {
             engine::GameObject* phone = t->Phone;
             phone->SetActive(true);
             auto* p = phone->GetComponent<SmartPhone>();
             p->DeleteText();  // the last call's "Calling" would swallow the keys
             for (const char* key : {"5", "5", "0", "1", "7"}) p->Write(key);
         }},
        {"money taken", 10,
         [] {
             auto* pay = engine::SceneManager::CreateObject("Pay")->AddComponent<PayMoney>();
             pay->Amount = 5;
             pay->AddMoney();
         }},
        {"thief left", 12,
         [this] {
             engine::GameObject* thief = t->Thief;
             thief->SetActive(true);
             thief->GetComponent<Thief>()->Leaved();
         }},
        {"cleaning won", 14, [this] { t->PuzzleWon(kCleaningMinigame); }},
        {"suitcase won", 18, [this] { t->PuzzleWon(kSuitcaseMinigame); }},
    };
    // Three items lie on the desk throughout, so the drop hook's own condition is met in both
    // rounds and the step alone decides.
    for (int i = 0; i < 3; ++i) PlaceOnDesk(i, -2.0f + 2 * i, 1);
    for (const Hook& hook : hooks)
        for (int step : {hook.step, 3}) {
            SCOPED_TRACE(::testing::Message() << hook.name << " at step " << step);
            At(step);
            hook.fire();
            if (hook.settle > 0) h->StepSeconds(hook.settle);
            EXPECT_EQ(t->Step, step == hook.step ? step + 1 : step);
        }
    gm->Tutorial = false;  // an ordinary desk: nobody reports, whatever the manager's step
    At(6);
    leave(t->HumanObj);
    EXPECT_EQ(t->Step, 6);
}

TEST_F(TutorialDesk, TheNumberButtonBringsTheSecondBatchAndTheCallBringsTheCustomerBack) {
    At(8);
    engine::GameObject* caller = t->HumanObj2;
    caller->SetActive(true);
    // One frame after activation the customer has taken over record 0, whose pay is 77 against 55
    // in the others.
    h->Step();
    Human* human = caller->GetComponent<Human>();
    EXPECT_EQ(human->TrueItemMoney, 77) << "a customer placed in the scene takes the tutorial's tuning";
    human->Arrived();
    caller->FindChild("Canvas")->FindChild("Number")->GetComponent<HumanButton>()->Press();
    EXPECT_FALSE(caller->activeSelf()) << "the customer left with the number";
    EXPECT_EQ(t->Step, 8) << "leaving at step 8 is not the step's action";
    EXPECT_FALSE(Shown("Items2"));
    h->StepSeconds(2.05f);
    EXPECT_TRUE(Shown("Items2"));

    t->Phone->SetActive(true);
    SmartPhone* phone = t->Phone->GetComponent<SmartPhone>();
    // A full number dials itself, so 55-018 is called too and matches nothing; the phone then
    // ignores digits until its display clears.
    for (const char* key : {"5", "5", "0", "1", "8"}) phone->Write(key);
    EXPECT_EQ(t->Step, 8) << "a wrong number";
    h->StepSeconds(1.1f);  // the display clears
    for (const char* key : {"5", "5", "0", "1", "7"}) phone->Write(key);
    EXPECT_EQ(t->Step, 9);
    EXPECT_TRUE(OkShown());
    // Step 9's cue is sequence 5, which brings the customer back after 4 s: not yet at 3.9 s,
    // there at 4.1 s.
    h->StepSeconds(3.9f);
    EXPECT_FALSE(Shown("HumanObj3"));
    h->StepSeconds(0.2f);
    EXPECT_TRUE(Shown("HumanObj3"));
}

// Handed a wrong item instead of giving the number, the customer of step 8 leaves: the second batch
// still comes, since the called-back customer will ask for an item of it.
TEST_F(TutorialDesk, TheSecondBatchComesHoweverTheCallersCustomerLeft) {
    At(8);
    t->HumanObj2->SetActive(true);
    t->HumanObj2->GetComponent<Human>()->Leaved();
    h->StepSeconds(2.05f);
    EXPECT_TRUE(Shown("Items2"));
    EXPECT_EQ(t->Step, 8) << "the call is still to be made";
}

TEST_F(TutorialDesk, StepTwentyMovesOnWithoutANewTextAndTheJournalBringsTheMarketeer) {
    h->StepSeconds(1.6f);  // security and bubble in
    At(19);
    // From 19 to 20 the text changes to 20; from 20 to 21 the step moves but text 20 stays, as
    // text 21 waits for the marketeer.
    PressOk();
    EXPECT_EQ(TextShown(), 20);
    PressOk();
    EXPECT_EQ(t->Step, 21);
    EXPECT_EQ(TextShown(), 20) << "no new text at 21";
    // Sequence 9, from the step's cue.
    EXPECT_FALSE(Shown("Tutorial Bubble"));
    EXPECT_FALSE(Shown("Security")) << "the security officer left";
    EXPECT_TRUE(Shown("JournalObj/Mark"));
    // The scene gives the journal no position, so (5, 9) comes from the sequence, and so do the
    // two counts below, since no customer was served in this test.
    const engine::Vec3 at = h->Find("JournalObj")->transform().position();
    EXPECT_FLOAT_EQ(at.x, 5);
    EXPECT_FLOAT_EQ(at.y, 9);
    EXPECT_EQ(StatisticManager::Instance->CustomerCount, 2);
    EXPECT_EQ(StatisticManager::Instance->PhoneNumberCount, 1);

    // At step 21 a request to open is diverted to the marketeer, whose sequence then runs on: the
    // bubble with text 21 after about 0.5 s, the box some 3 s later and OK one second after that.
    Journal::Instance->OpenJournal();
    EXPECT_FALSE(Journal::Instance->IsJournalOpen) << "the journal calls the marketeer instead";
    EXPECT_TRUE(Shown("Marketeer"));
    EXPECT_FALSE(OkShown());
    h->StepSeconds(0.55f);
    EXPECT_TRUE(Shown("Tutorial Bubble"));
    EXPECT_EQ(TextShown(), 21);
    h->StepSeconds(3);
    EXPECT_TRUE(Shown("Box"));
    EXPECT_FALSE(OkShown());
    h->StepSeconds(1);
    EXPECT_TRUE(OkShown());

    PressOk();  // sequence 11
    EXPECT_EQ(t->Step, 22);
    EXPECT_FALSE(Shown("Tutorial Bubble"));
    EXPECT_FALSE(Shown("Marketeer")) << "the marketeer left";
    t->CloseMarketeer();  // a bagged item after OK closes nothing twice
    EXPECT_EQ(t->Step, 22);
    Journal::Instance->OpenJournal();
    EXPECT_TRUE(Journal::Instance->IsJournalOpen) << "past the last step the journal opens as usual";
}

// The whole script from the first bubble to the ordinary desk, each action done as the player would
// do it and each cue arriving when its step is entered.
TEST_F(TutorialDesk, TheScriptPlaysThroughToTheDesk) {
    auto at = [this](int step, bool ok) {
        EXPECT_EQ(t->Step, step);
        EXPECT_EQ(OkShown(), ok) << "at step " << step;
    };
    // The object must still be off when the wait begins, so an earlier arrival shows up as a
    // failure; 0.05 s is added so that the last frame falls past the scripted time.
    auto arrive = [this](engine::GameObject* o, float seconds) {
        EXPECT_FALSE(o->activeSelf()) << o->name;
        h->StepSeconds(seconds + 0.05f);
        EXPECT_TRUE(o->activeSelf()) << o->name;
    };
    h->StepSeconds(1.6f);
    EXPECT_TRUE(Shown("Security"));
    PressOk();
    at(1, true);
    h->StepSeconds(3.05f);
    at(2, false);
    arrive(t->Items, 2);
    for (int i = 0; i < 3; ++i) DragAndDrop(PlaceOnDesk(i, -2.0f + 2 * i, 1));
    at(3, true);
    PressOk();
    at(4, false);
    t->ItemRotated();
    h->StepSeconds(1.05f);
    at(5, true);
    PressOk();
    at(6, false);
    arrive(t->HumanObj, 4);
    t->HumanObj->GetComponent<Human>()->Leaved();
    at(7, true);
    PressOk();
    at(8, false);
    // Both waits belong to sequence 3: the phone at 4 s and the caller one second after it.
    arrive(t->Phone, 4);
    arrive(t->HumanObj2, 1);
    t->HumanObj2->GetComponent<Human>()->Arrived();
    t->HumanObj2->FindChild("Canvas")->FindChild("Number")->GetComponent<HumanButton>()->Press();
    arrive(t->Items2, 2);
    for (const char* key : {"5", "5", "0", "1", "7"}) t->Phone->GetComponent<SmartPhone>()->Write(key);
    at(9, true);
    arrive(t->HumanObj3, 4);
    t->HumanObj3->GetComponent<Human>()->Leaved();
    at(10, false);
    engine::SceneManager::CreateObject("Pay")->AddComponent<PayMoney>()->AddMoney();
    at(11, true);
    PressOk();
    at(12, false);
    arrive(t->Thief, 4);
    t->Thief->GetComponent<Thief>()->Leaved();
    at(13, true);
    PressOk();
    at(14, false);
    t->PuzzleWon(kCleaningMinigame);
    at(15, true);
    PressOk();
    PressOk();
    at(17, true);
    PressOk();
    at(18, false);
    t->PuzzleWon(kSuitcaseMinigame);
    at(19, true);
    PressOk();
    PressOk();
    at(21, true);
    EXPECT_FALSE(Shown("Tutorial Bubble"));
    Journal::Instance->OpenJournal();
    // Covers the marketeer's whole sequence, 0.5 + 3 + 1 = 4.5 s, after which OK is back.
    h->StepSeconds(4.6f);
    EXPECT_TRUE(Shown("Tutorial Bubble"));
    at(21, true);
    PressOk();
    at(22, true);
    EXPECT_EQ(FileToggle(), 1);
    // The closing sequence takes 8 s before it writes the switch off; the scene change needs about
    // another second.
    h->StepSeconds(8.05f);
    EXPECT_EQ(FileToggle(), 0);
    h->StepSeconds(1.1f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
}

// The called-back customer pays, and a quick player taps the money before the customer has walked
// off: step 10 finds its action done and does not wait for a second payment.
TEST_F(TutorialDesk, MoneyTappedBeforeTheCustomerLeftStillCountsForStepTen) {
    At(9);
    engine::SceneManager::CreateObject("Pay")->AddComponent<PayMoney>()->AddMoney();
    // The tap comes too early to move step 9, but it leaves PayMoneyGetted set. When the customer
    // goes, 9 leads to 10 and, with the action done, straight on to 11.
    EXPECT_EQ(t->Step, 9);
    t->HumanObj3->SetActive(true);
    t->HumanObj3->GetComponent<Human>()->Leaved();
    EXPECT_EQ(t->Step, 11);
    EXPECT_TRUE(OkShown());
}

// A customer handed a wrong item at step 9 pays nothing; step 10 still needs money to tap, so the
// tutorial lays one payment out (record 0's reward), and none beside one already waiting.
TEST_F(TutorialDesk, StepTenAlwaysHasMoneyToTap) {
    for (bool paid : {false, true}) {
        SCOPED_TRACE(paid ? "the customer paid" : "a wrong item, nothing paid");
        // Money from the round before would count as waiting, so it is destroyed, and a frame
        // passes for the destruction to take effect.
        for (PayMoney* p : engine::GameObject::FindObjectsOfType<PayMoney>())
            engine::GameObject::Destroy(&p->gameObject());
        h->Step();
        At(9);
        if (paid) gm->CreateMoney(12);
        t->HumanObj3->SetActive(true);
        t->HumanObj3->GetComponent<Human>()->Leaved();
        h->Step();
        ASSERT_EQ(t->Step, 10);
        std::vector<PayMoney*> waiting = engine::GameObject::FindObjectsOfType<PayMoney>();
        ASSERT_EQ(waiting.size(), 1u);
        // 12 shows that the customer's own payment was kept; 77 is record 0's reward, laid out by
        // the tutorial.
        EXPECT_EQ(waiting.front()->Amount, paid ? 12 : 77);
        waiting.front()->AddMoney();
        EXPECT_EQ(t->Step, 11);
        EXPECT_TRUE(OkShown());
    }
}

// The cleaning and the suitcase steps open their items' puzzles; an item no longer there (thrown away
// earlier) cannot hold the tutorial up.
TEST_F(TutorialDesk, APuzzleStepWhoseItemIsGoneCountsAsDone) {
    // OK moves 13 to 14 (or 17 to 18), whose cue is to open a puzzle; with none to open, the step
    // counts as done and goes on to 15 (or 19).
    for (int step : {13, 17}) {
        SCOPED_TRACE(step);
        At(step);
        PressOk();
        h->StepSeconds(2.1f);
        EXPECT_EQ(t->Step, step + 2) << "the fixture's puzzle items carry no puzzle";
        EXPECT_TRUE(OkShown());
    }
}

TEST_F(TutorialDesk, NothingEndsTheGameInTheTutorial) {
    for (int reason = 0; reason <= 4; ++reason) {
        SCOPED_TRACE(reason);
        gm->GameOver(reason);
        EXPECT_FALSE(gm->IsGameOver);
        EXPECT_EQ(engine::Time::timeScale, 1);
    }
}

// The call is accepted once, after the marketeer has come; a repeat must not push the step past
// 22.
TEST_F(TutorialDesk, TheBagClosesOnlyOnceTheMarketeerCame) {
    At(21);
    t->CloseMarketeer();
    EXPECT_EQ(t->Step, 21) << "a bagged item before the marketeer is ordinary play";
    t->GetBlackMarketeer();
    t->CloseMarketeer();
    EXPECT_EQ(t->Step, 22);
    t->CloseMarketeer();
    EXPECT_EQ(t->Step, 22);
}

namespace {

// The three ways out of the tutorial all end the same way: the switch written off, a new campaign's
// desk loaded once, with the first ordinary day's grace marked.
struct Exit {
    const char* name;
    std::function<void(TutorialManager&)> take;
    // 0 means that the exit takes effect at once, and the check before its time is then left out.
    float wait;  // seconds until the tutorial finishes
};

// WithParamInterface adds just the parameter, since TutorialDesk already derives from the
// googletest Test class and a second such base would clash.
class TutorialExit : public TutorialDesk, public ::testing::WithParamInterface<Exit> {};

int g_deskLoads = 0;  // the scene-loaded hook outlives a test, so it counts into a global

}  // namespace

TEST_P(TutorialExit, WritesTheSwitchOffAndLoadsANewCampaignOnce) {
    // A function-local static is initialised once per process, so the hook is added a single time
    // over all the routes; added per run, it would count one load several times.
    static const bool hooked = [] {
        engine::SceneManager::OnSceneLoaded([](const std::string& name) { g_deskLoads += name == "Game"; });
        return true;
    }();
    (void)hooked;
    g_deskLoads = 0;
    // LoadGame has to drop from 1 to 0, while the chosen Difficulty of 3 must survive, so both
    // start at values that would show a wrong reset.
    engine::PlayerPrefs::SetInt(EngineKeys::LoadGame.name, 1);
    engine::PlayerPrefs::SetInt(EngineKeys::Difficulty.name, 3);
    engine::Time::timeScale = 4;  // a fast desk
    GetParam().take(*t);
    if (GetParam().wait > 0) {
        h->StepSeconds(GetParam().wait - 0.1f);
        EXPECT_EQ(FileToggle(), 1) << "not before its time";
        h->StepSeconds(0.2f);
    }
    EXPECT_EQ(FileToggle(), 0);
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(EngineKeys::LoadGame.name, -1), 0) << "a new campaign";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(EngineKeys::Difficulty.name, -1), 3) << "as chosen in the menu";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(EngineKeys::TutorialGraceDay.name, 0), 1);
    h->StepSeconds(1.2f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
    // Time for a leftover timer or a repeated exit to load the desk again; the count must still be
    // 1.
    h->StepSeconds(9);
    EXPECT_EQ(g_deskLoads, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, TutorialExit,
    ::testing::Values(Exit{"Skip", [](TutorialManager& tm) { tm.SkipTutorial(); }, 0},
                      Exit{"JournalEndDay",
                           [](TutorialManager&) {
                               // Called twice, as a double press would; the second must not start
                               // another load.
                               Journal::Instance->EndDay();
                               Journal::Instance->EndDay();
                           },
                           0},
                      // The closing sequence's timer: 8 s of game time, 2 s at four times the speed.
                      Exit{"ClosingSequence",
                           [](TutorialManager& tm) {
                               // Puts the script one move before its end and lets StepControl
                               // enter step 22.
                               tm.Step = 21;
                               tm.StepControl();
                           },
                           2}),
    [](const ::testing::TestParamInfo<Exit>& i) { return std::string(i.param.name); });

// A quick flick off the belt: the belt lets go of the item a physics step after it is dropped, and the
// third such item still completes step 2.
TEST_F(TutorialDesk, ItemsFlickedOffTheBeltCountOnceTheBeltLetsGo) {
    std::vector<Item*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(
            engine::GameObject::Instantiate("Item" + std::to_string(i), {-4.0f + 4 * i, -4, -0.5f})
                ->GetComponent<Item>());
    h->Step(5);
    At(2);
    for (Item* it : items) {
        // Read just before the grab, since the item may have moved with the belt by then.
        const engine::Vec3 p = it->transform().position();
        h->PointerMove(Screen(p.x, p.y));
        h->Step();
        h->PointerDown(Screen(p.x, p.y));
        h->Step();
        // Two moves a frame apart take the item 3.5 units up, from about -4 to -0.5, and it is let
        // go at once.
        h->PointerMove(Screen(p.x, p.y + 1));
        h->Step();
        h->PointerMove(Screen(p.x, p.y + 3.5f));
        h->Step();
        h->PointerUp(Screen(p.x, p.y + 3.5f));
        h->Step();
    }
    // Nine frames for the belt to let go of the last item. The step is not checked right after the
    // drop, as the item joins ItemsOnTable a little later.
    h->StepSeconds(0.15f);
    EXPECT_EQ(gm->ItemsOnTable.size(), 3u);
    EXPECT_EQ(t->Step, 3);
    EXPECT_TRUE(OkShown());
}
