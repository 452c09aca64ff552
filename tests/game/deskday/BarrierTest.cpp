/*
 * Feeds pointer input and frames into a small simulated desk and checks how barriers send dropped
 * things back, how collection areas list what lies inside them, and how trucks bring new loads to
 * the belt. A test writes its templates first, then loads the desk from JSON, and after that works
 * with gm and the placed or spawned items. Pointer events and moved transforms show their effect
 * once frames are stepped, so the checks read flags, positions and gm's lists after a Step or
 * StepSeconds. Step counts matter, because several of the states looked at last just a fraction of
 * a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/Animator.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "game/deskday/Barrier.h"
#include "game/deskday/CollectionBarrier.h"
#include "game/deskday/GeneralMovement.h"
#include "game/deskday/Truck.h"
#include "support/ItemFixture.h"

using namespace game;
using deskday_testing::ItemDesc;
using deskday_testing::ItemDesk;

namespace {

class DeskBarrier : public ItemDesk {
  protected:
    // A slow flyer, so the flight back can be watched frame by frame.
    void MakeSlowItem() { MakeTemplates(1, ItemDesc().ItemFields(R"(, "moveSpeed": 30)")); }
    // The switch is spliced in as the bare word true or false, so the scene reads it as a JSON
    // boolean and not as a string. The box lies around (0, 3), well above the spot at y -1 where
    // the tests pick their item up.
    void LoadWithBarrier(bool itemSwitch) {
        LoadDesk(std::string(R"(, {"name": "Barrier", "position": [0, 3, 0], "components": [
            {"type": "BoxCollider2D", "size": [4, 1]}, {"type": "Barrier", "Item": )") +
                 (itemSwitch ? "true" : "false") + "}]}");
    }
    // Drags an item to (x, y) and leaves the button held, so the caller decides when and where to
    // release with PointerUp. The pointer hovers for one frame before the press, then moves in six
    // equal parts of one frame each: from y -1 to y 3 the first move goes to -0.33 and the sixth
    // to exactly 3.
    void Carry(DeskMovement* it, float x, float y) {
        // The start is copied once, before the press. The path is worked out from this fixed
        // point, while the item itself moves along with the pointer.
        engine::Vec3 p = it->transform().position();
        h->PointerMove(Screen(p.x, p.y));
        h->Step();
        h->PointerDown(Screen(p.x, p.y));
        h->Step();
        for (int i = 1; i <= 6; ++i) {
            h->PointerMove(Screen(p.x + (x - p.x) * i / 6, p.y + (y - p.y) * i / 6));
            h->Step();
        }
        h->Step(10);  // slow flyers catch up
    }
};

}  // namespace

TEST_F(DeskBarrier, ACarriedItemDroppedOnAnOnBarrierFliesBackAsATriggerWithItsOldRotation) {
    MakeSlowItem();
    LoadWithBarrier(true);
    Item* it = PlaceOnDesk(0, 0, -1);
    // 30 is set before the press and -50 while the item is held, so finding 30 during and after
    // the flight proves that the angle from before the drag is restored, not the one at the drop.
    it->transform().SetAngle(30);
    h->Step(2);
    Carry(it, 0, 3);
    it->transform().SetAngle(-50);  // turned while carried
    h->PointerUp(Screen(0, 3));
    h->Step();
    // 0.02 s later the flight starts: a trigger, at the old rotation, heading for the old spot.
    h->Step(2);
    // An assertion that stops the test, since the checks below describe an item in mid-flight and
    // mean nothing if the flight has not begun.
    ASSERT_TRUE(it->turnLastPos);
    h->Step();
    auto* col = it->GetComponent<engine::BoxCollider2D>();
    EXPECT_TRUE(col->isTrigger());
    EXPECT_NEAR(it->transform().angle(), 30, 1e-3);
    // The old spot at y -1 is below the barrier, so one more frame of flight must lower y. This
    // needs the slow item: a fast one could already have arrived.
    float y0 = it->transform().position().y;
    h->Step();
    EXPECT_LT(it->transform().position().y, y0);
    // Arrived: solid again, at rest where it was picked up.
    h->StepSeconds(0.5f);
    EXPECT_FALSE(it->turnLastPos);
    EXPECT_FALSE(col->isTrigger());
    EXPECT_NEAR(it->transform().position().x, 0, 0.11f);
    EXPECT_NEAR(it->transform().position().y, -1, 0.11f);
    EXPECT_NEAR(it->transform().angle(), 30, 1e-3);
}

TEST_F(DeskBarrier, AnOffBarrierOrAnItemNotJustDroppedStays) {
    MakeSlowItem();
    LoadWithBarrier(false);
    Item* it = PlaceOnDesk(0, 0, -1);
    h->Step(2);
    // The drop at 2.2 and the pick-up at -1 are far apart, so y above 1.5 after 0.3 s shows that
    // the item neither flew back nor set off. The flight would otherwise start about 0.02 s after
    // the release.
    Carry(it, 0, 2.2f);
    h->PointerUp(Screen(0, 2.2f));
    h->StepSeconds(0.3f);
    EXPECT_FALSE(it->turnLastPos);
    EXPECT_GT(it->transform().position().y, 1.5f);

    // Switched on now, but the item lies still: nothing happens until it is dropped again.
    h->Find("Barrier")->GetComponent<Barrier>()->Item = true;
    h->StepSeconds(0.3f);
    EXPECT_FALSE(it->turnLastPos);
}

TEST_F(DeskBarrier, TheSlotBarriersFollowTheCustomers) {
    MakeTemplates(1);
    LoadDesk(
        R"(, {"name": "B0", "components": [{"type": "Barrier"}]}, {"name": "B1", "components": [{"type": "Barrier"}]},
               {"name": "B2", "components": [{"type": "Barrier"}]})",
        R"(, "Barriers": ["B0", "B1", "B2"])");
    // Two slots are in use but three barriers are listed, and IsHumans has two entries, so the
    // third barrier has no entry to follow. A slot's barrier is on while the slot has no customer:
    // {true, false} gives off for B0 and on for B1.
    gm->HumanCount = 2;
    gm->IsHumans = {true, false};
    h->StepSeconds(0.15f);
    EXPECT_FALSE(h->Find("B0")->GetComponent<Barrier>()->Item);
    EXPECT_TRUE(h->Find("B1")->GetComponent<Barrier>()->Item);
    EXPECT_FALSE(h->Find("B2")->GetComponent<Barrier>()->Item) << "a slot not in use today is left alone";
    // Swapping the slots makes each of the two barriers change over, so neither result can come
    // from the value a barrier started with.
    gm->IsHumans = {false, true};
    h->StepSeconds(0.15f);
    EXPECT_TRUE(h->Find("B0")->GetComponent<Barrier>()->Item);
    EXPECT_FALSE(h->Find("B1")->GetComponent<Barrier>()->Item);
}

TEST_F(DeskBarrier, TheBarrierSwitchesPickTheKindsSentBack) {
    MakeTemplates(1);
    LoadDesk(R"(, {"name": "Note", "components": [{"type": "GeneralMovement", "IsNote": true}]},
               {"name": "Card", "components": [{"type": "GeneralMovement"}]},
               {"name": "Wall", "components": [{"type": "Barrier"}]})");
    Item* it = PlaceOnDesk(0, 5, 5);
    auto* b = h->Find("Wall")->GetComponent<Barrier>();
    // Each of the first three rows turns on one switch and expects just the matching kind to be
    // refused; the last row has them all off and refuses nothing. Refuses is asked directly, so no
    // drop or physics contact is involved.
    struct Case {
        bool item, note, general;
        bool refusesItem, refusesNote, refusesCard;
    } cases[] = {{true, false, false, true, false, false},
                 {false, true, false, false, true, false},
                 {false, false, true, false, false, true},
                 {false, false, false, false, false, false}};
    for (const Case& c : cases) {
        // All three switches are written each round because the same barrier serves every row; one
        // left on from the row before would refuse a second kind.
        b->Item = c.item, b->Note = c.note, b->GeneralMovement = c.general;
        EXPECT_EQ(b->Refuses(it->gameObject()), c.refusesItem);
        EXPECT_EQ(b->Refuses(*h->Find("Note")), c.refusesNote);
        EXPECT_EQ(b->Refuses(*h->Find("Card")), c.refusesCard);
    }
}

TEST_F(DeskBarrier, NotesUseTheirOwnLayersAndKeepHandedForAFullWindowAfterASecondDrop) {
    MakeTemplates(1);
    LoadDesk(R"(, {"name": "Note", "position": [2, 0, 0], "components": [
        {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [1, 1]},
        {"type": "GeneralMovement", "IsNote": true}]})");
    auto* note = h->Find("Note")->GetComponent<GeneralMovement>();
    h->Step(2);
    Carry(note, 0, 0);
    // The layer is read while the button is still down. Carry does not release, so the note is
    // still on its held layer here and changes back with the release below.
    EXPECT_EQ(note->gameObject().layer, engine::Layers::NameToLayer("SelectedNote"));
    h->PointerUp(Screen(0, 0));
    h->Step();
    EXPECT_EQ(note->gameObject().layer, engine::Layers::NameToLayer("Note"));
    EXPECT_TRUE(note->Handed);
    // A second drop 0.05 s later restarts the window: still handed 0.08 s after it.
    h->StepSeconds(0.05f);
    h->PointerDown(Screen(0, 0));
    h->Step();
    h->PointerUp(Screen(0, 0));
    h->Step();
    h->StepSeconds(0.07f);
    // Three frames and 0.12 s have passed since the first drop, but one frame and 0.07 s since the
    // second. The flag falls by one frame and 0.12 s after the second drop, so a window still
    // counted from the first would already be over here.
    EXPECT_TRUE(note->Handed);
    h->StepSeconds(0.05f);
    EXPECT_FALSE(note->Handed);
}

TEST_F(DeskBarrier, TheCollectionAreaListsItemsInsideAndASecondaryAreaReportsToItsParent) {
    MakeTemplates(2);
    LoadDesk(R"(, {"name": "Bag", "position": [5, 0, 0], "components": [
        {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}, {"type": "CollectionBarrier", "Main": true}],
        "children": [{"name": "Mouth", "position": [0, 3, 0], "components": [
          {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}, {"type": "CollectionBarrier", "Main": false}]}]})");
    // Mouth is a child placed 3 above Bag, so its area lies around (5, 3) and does not meet Bag's
    // own area around (5, 0). The item put at (5, 3) can therefore reach Bag's list just by way of
    // Mouth, whose own list must stay empty.
    auto* bag = h->Find("Bag")->GetComponent<CollectionBarrier>();
    Item* a = PlaceOnDesk(0, 0, 0);
    Item* b = PlaceOnDesk(1, -3, 0);
    h->Step(2);
    a->transform().SetPosition({5, 0, 0});
    b->transform().SetPosition({5, 3, 0});
    h->Step(3);
    EXPECT_TRUE(bag->Contains(a));
    EXPECT_TRUE(bag->Contains(b));
    EXPECT_EQ(bag->List.size(), 2u);
    EXPECT_TRUE(h->Find("Bag/Mouth")->GetComponent<CollectionBarrier>()->List.empty());
    // Moves the item out of Mouth's area, so leaving has to be passed on to the parent in the same
    // way as entering.
    b->transform().SetPosition({-3, 0, 0});
    h->Step(2);
    EXPECT_FALSE(bag->Contains(b));
    EXPECT_TRUE(bag->Contains(a));
}

namespace {
// Reads a whole file below the source directory into a string. A file that cannot be opened gives
// an empty string and no error here, so a wrong path shows up later, in the test that uses the
// template.
std::string ReadSource(const std::string& rel) {
    std::ifstream in(std::string(CLAIMDESK_SOURCE_DIR) + "/" + rel);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

// The shipped truck carries its load from off screen to the drop point, leaves it there when its
// route says so, and is gone a little later.
TEST_F(DeskBarrier, TrucksDriveEachRouteToItsDropPointAndLeaveTheLoad) {
    // Uses the real truck template, stored under the name that TruckObj refers to. It has to be
    // written before LoadDesk, which resolves the manager's template fields.
    h->WriteTemplate("Truck", ReadSource("assets/templates/Truck.json"));
    MakeTemplates(6);
    LoadDesk("", R"(, "TruckObj": "Truck")");
    gm->Money = 0;
    RunItemSecond(1);
    auto trucks = engine::GameObject::FindObjectsOfType<Truck>();
    ASSERT_EQ(trucks.size(), 3u);
    // The loads count as belt items from the moment the wave is sent, although they are still off
    // screen on their trucks.
    auto items = OnBelt();
    ASSERT_EQ(items.size(), 3u);
    h->Step();
    for (Item* it : items) {
        ASSERT_NE(it->transform().parent(), nullptr) << "riding on its truck";
        EXPECT_LT(it->transform().position().x, -8) << "coming from off screen";
    }
    h->StepSeconds(2.0f);
    const float xs[] = {-4, 0, 4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i]->transform().parent(), nullptr);
        EXPECT_NEAR(items[i]->transform().position().x, xs[i], 0.01f);
        EXPECT_NEAR(items[i]->transform().position().y, -4, 0.01f);
        EXPECT_NEAR(items[i]->transform().position().z, 0, 1e-4);
        EXPECT_TRUE(items[i]->body()->simulated);
    }
    h->StepSeconds(1.6f);
    EXPECT_TRUE(engine::GameObject::FindObjectsOfType<Truck>().empty());
    // Still counted on the belt, and charged with the next wave.
    EXPECT_EQ(gm->ItemsOnIncoming.size(), 3u);
    EXPECT_TRUE(gm->ItemsOnTable.empty());
    // Second 10 brings the next wave, which charges what the last one left behind: three items at
    // 10 each take the balance from 0 to -30.
    RunItemSecond(10);
    EXPECT_FLOAT_EQ(gm->Money, -30);
}

TEST_F(DeskBarrier, AWaveComingWhileTrucksStillDriveThrowsTheirLoadsAway) {
    h->WriteTemplate("Truck", ReadSource("assets/templates/Truck.json"));
    MakeTemplates(9);
    LoadDesk("", R"(, "TruckObj": "Truck")");
    RunItemSecond(1);
    auto riding = OnBelt();
    // Five frames are far less than the two seconds the trucks above are given to arrive, so the
    // first loads are still riding when the next wave comes.
    h->Step(5);
    RunItemSecond(10);
    for (Item* it : riding) EXPECT_TRUE(it->willDelete);
    EXPECT_EQ(gm->ItemsOnIncoming.size(), 3u);
    EXPECT_EQ(Incoming::Instance->Items.size(), 3u);
    EXPECT_EQ(StatisticManager::Instance->DeletedItem, 3);
    // Long enough for a whole truck run. The count must stay at 3, so the discarded loads do not
    // enter the list late, at their drop points.
    h->StepSeconds(3);
    EXPECT_EQ(gm->ItemsOnIncoming.size(), 3u);
}

// A new player grabs an item as its truck pulls in and flicks it onto the desk in a few frames: the
// press takes it off the truck, it lands where the pointer lets go and counts where it lies.
TEST_F(DeskBarrier, AQuickDragOffAMovingTruckLandsWhereThePointerLetsGo) {
    // The third row drops on the belt, so all three items of the wave are charged: 100 - 30 = 70.
    // The others drop on the desk and leave two to charge: 100 - 20 = 80. The last row repeats the
    // first drop with no frame between press, move and release, so the events must take effect in
    // order within one frame.
    struct Case {
        engine::Vec2 drop;
        bool onBelt;
        bool oneFrame = false;  // press, move and release all within one frame
    } cases[] = {{{3, 1}, false}, {{-6, 2.5f}, false}, {{2, -4}, true}, {{3, 1}, false, true}};
    for (const Case& c : cases) {
        h->WriteTemplate("Truck", ReadSource("assets/templates/Truck.json"));
        MakeTemplates(6);
        LoadDesk("", R"(, "TruckObj": "Truck")");
        h->Find("Belt")->transform().SetPosition({0, -4, 1});  // behind the riding loads, as on the desk
        gm->Money = 100;
        RunItemSecond(1);
        h->StepSeconds(0.9f);
        // The middle load, bound for x 0. The assertions below make sure that it is still riding
        // and short of that point, or the press would not test a moving truck.
        Item* it = OnBelt()[1];
        ASSERT_NE(Truck::Carrying(it->gameObject()), nullptr) << "still riding";
        const engine::Vec3 p = it->transform().position();
        ASSERT_LT(p.x, -0.5f) << "still driving in";
        h->PointerMove(Screen(p.x, p.y));
        h->PointerDown(Screen(p.x, p.y));
        if (!c.oneFrame) {
            h->Step();
            EXPECT_TRUE(it->transform().parent() == nullptr) << "off the truck at the press";
        }
        h->PointerMove(Screen(c.drop.x, c.drop.y));
        if (!c.oneFrame) h->Step();
        h->PointerUp(Screen(c.drop.x, c.drop.y));
        h->Step(3);
        EXPECT_NEAR(it->transform().position().x, c.drop.x, 0.05f);
        EXPECT_NEAR(it->transform().position().y, c.drop.y, 0.05f);
        EXPECT_NEAR(it->transform().position().z, 0, 1e-4) << "down at its resting depth";
        h->StepSeconds(2);  // the trucks are gone
        const int id = it->ItemId;
        const bool listed = std::find(gm->ItemsOnIncoming.begin(), gm->ItemsOnIncoming.end(), id) !=
                            gm->ItemsOnIncoming.end();
        EXPECT_EQ(listed, c.onBelt) << c.drop.x << "," << c.drop.y;
        RunItemSecond(10);
        EXPECT_EQ(it->willDelete, c.onBelt) << "only an item left on the belt is thrown away";
        EXPECT_FLOAT_EQ(gm->Money, c.onBelt ? 70 : 80);
    }
}
