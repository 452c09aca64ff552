/*
 * Plays with items on a desk through simulated pointer, key and wheel input and checks how they
 * are lifted, carried, turned, dropped and handed to a receiver, and also their statistics,
 * shadows, looks and removal. A test writes its item templates, loads the desk, places an item and
 * steps a few frames so that it has settled before input arrives. Input takes effect in the
 * following step, so the number of steps between two checks is part of what is tested.
 * CollecterProbe plays the receiver and counts what reaches it. Time::timeScale is changed by some
 * tests and put back to 1 inside them where they go on.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <cmath>

#include "engine/Input.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Sprite.h"
#include "game/deskday/ItemCollecter.h"
#include "support/ItemFixture.h"

using namespace game;
using deskday_testing::ItemDesc;
using deskday_testing::ItemDesk;

namespace {

// A receiver that remembers what it was given.
class CollecterProbe : public ItemCollecter {
  public:
    // Shared by the receivers of a scene, so the count covers them together and lastReceiver tells
    // which one it was. DeskItem::SetUp resets both.
    static inline int received = 0;
    static inline std::string lastReceiver;
    void GetItem(Item*) override {
        ++received;
        lastReceiver = gameObject().name;
    }
    static void Describe(engine::Fields<CollecterProbe>&) {}
};
CLAIMDESK_COMPONENT(CollecterProbe);

// Adds pointer gestures to the item desk. PickUpAndCarry leaves the button down, so a test must
// end it with Drop, or check the item while it is still held.
class DeskItem : public ItemDesk {
  protected:
    void SetUp() override {
        ItemDesk::SetUp();
        CollecterProbe::received = 0;
        CollecterProbe::lastReceiver.clear();
    }
    // Presses on the item's spot and carries it to (x, y) over a few frames, still held.
    void PickUpAndCarry(Item* it, float x, float y) {
        // The start is read once, before the item moves, since the path is worked out from it:
        // from x = 2 to 0 the pointer goes to 1.5, 1, 0.5 and 0.
        engine::Vec3 p = it->transform().position();
        h->PointerMove(Screen(p.x, p.y));
        h->Step();
        // The press gets a frame of its own before the pointer moves on, so the item is gripped at
        // its centre and ends up at (x, y) itself.
        h->PointerDown(Screen(p.x, p.y));
        h->Step();
        for (int i = 1; i <= 4; ++i) {
            h->PointerMove(Screen(p.x + (x - p.x) * i / 4, p.y + (y - p.y) * i / 4));
            h->Step();
        }
    }
    // The release carries its own position, which may differ from the last move; the flick test
    // relies on that.
    void Drop(float x, float y) {
        h->PointerUp(Screen(x, y));
        h->Step();
    }
};

}  // namespace

TEST_F(DeskItem, PressLiftsDragCarriesAndReleaseDrops) {
    MakeTemplates(1);
    LoadDesk();
    Item* it = PlaceOnDesk(0, 2, 1);
    h->Step(2);
    h->PointerMove(Screen(2, 1));
    h->Step();
    EXPECT_EQ(gm->SelectedItem.get(), it) << "the pointer over an item selects it for the tooltip";
    h->PointerMove(Screen(2.2f, 1));
    // Pressed off centre on purpose: were the item to snap its centre to the pointer, it would end
    // at -0.8 and not at -1.
    h->PointerDown(Screen(2.2f, 1));
    h->Step();
    // While held, an item is a fifth larger and one unit nearer the viewer; the drop has to undo
    // both.
    EXPECT_NEAR(it->transform().localScale.x, 1.2f, 1e-5);
    EXPECT_NEAR(it->transform().position().z, -1, 1e-5);

    // The grip point stays under the pointer: pressed 0.2 right of centre, then flicked by (-3, +1)
    // before the first drag frame, as a quick drag does.
    h->PointerMove(Screen(-0.8f, 2));
    h->Step();
    EXPECT_EQ(it->gameObject().layer, engine::Layers::NameToLayer("SelectedItem"));
    h->Step();
    EXPECT_TRUE(it->mouseDrag);
    EXPECT_NEAR(it->transform().position().x, -1, 0.05);
    EXPECT_NEAR(it->transform().position().y, 2, 0.05);

    Drop(-0.8f, 2);
    EXPECT_FALSE(it->mouseDrag);
    EXPECT_TRUE(it->Handed);
    EXPECT_NEAR(it->transform().localScale.x, 1, 1e-5);
    EXPECT_NEAR(it->transform().position().z, 0, 1e-5);
    EXPECT_EQ(it->gameObject().layer, engine::Layers::NameToLayer("Default"));
    // Handed is the short span in which a receiver accepts a dropped item. It is still set right
    // after the drop and gone 0.12 s later.
    h->StepSeconds(0.12f);
    EXPECT_FALSE(it->Handed) << "Handed lasts 0.1 s";

    // Moving the pointer away clears the selection, or the tooltip would stay with an item no
    // longer pointed at.
    h->PointerMove(Screen(6, -2));
    h->Step(2);
    EXPECT_FALSE(gm->SelectedItem);
}

// A flick: pressed, moved far and let go a frame later. At any game speed (slow motion carries
// only a little way each frame) the item comes down where the pointer let go.
TEST_F(DeskItem, AFlickLandsWhereThePointerLetsGoAtAnySpeed) {
    const float speeds[] = {1, 0.25f, 0.125f};
    for (float speed : speeds) {
        MakeTemplates(1);
        LoadDesk();
        Item* it = PlaceOnDesk(0, 2, 1);
        h->Step(2);
        // Slowed down after the item has settled, so that the speed affects the flick alone.
        engine::Time::timeScale = speed;
        h->PointerMove(Screen(2, 1));
        h->PointerDown(Screen(2, 1));
        h->Step();
        h->PointerMove(Screen(-4, -1));
        h->Step();
        // Let go at a point the pointer had not reported before, (-5, -2) after (-4, -1). An item
        // that merely followed the earlier moves would come down short of it.
        Drop(-5, -2);
        h->Step(2);
        EXPECT_NEAR(it->transform().position().x, -5, 0.05f) << "at speed " << speed;
        EXPECT_NEAR(it->transform().position().y, -2, 0.05f) << "at speed " << speed;
        engine::Time::timeScale = 1;
    }
}

TEST_F(DeskItem, PointerInputIsIgnoredWhileTheGameIsFrozen) {
    MakeTemplates(1);
    LoadDesk();
    Item* it = PlaceOnDesk(0, 2, 1);
    h->Step(2);
    engine::Time::timeScale = 0;
    // The whole gesture runs with time stopped; frames still pass, but the item must be neither
    // lifted nor moved.
    PickUpAndCarry(it, -2, 0);
    EXPECT_FALSE(it->mouseDrag);
    EXPECT_NEAR(it->transform().position().x, 2, 1e-4);
    EXPECT_NEAR(it->transform().localScale.x, 1, 1e-5);
}

// The game froze (pause menu, tip pop-up) while the item was held and the button came up during the
// freeze: the item is put down where it is, not handed to the receiver under it, and afterwards it
// neither follows the keys nor rises a step nearer the viewer with every such carry.
TEST_F(DeskItem, AnItemLetGoDuringAFreezeIsPutDownButNotHandedOver) {
    MakeTemplates(1);
    // Starts with a comma because the text is appended to the scene's list of objects. The trigger
    // covers x from -1 to 1 and y from 2 to 4, so the item's place at (3, -1) is well outside it.
    LoadDesk(R"(, {"name": "Customer", "position": [0, 3, 0], "components": [
        {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}, {"type": "CollecterProbe"}]})");
    Item* it = PlaceOnDesk(0, 3, -1);
    h->Step(2);
    // Repeated so that a small error left by one round, such as a height not restored, would add
    // up and show.
    for (int round = 0; round < 3; ++round) {
        PickUpAndCarry(it, 0, 3);
        // Frozen after the item was picked up and before the button is released; the release thus
        // arrives during the freeze.
        engine::Time::timeScale = 0;
        Drop(0, 3);
        EXPECT_FALSE(it->mouseDrag);
        EXPECT_FALSE(it->Handed);
        EXPECT_NEAR(it->transform().localScale.x, 1, 1e-5);
        EXPECT_NEAR(it->transform().position().z, 0, 1e-5) << "round " << round;
        EXPECT_EQ(it->gameObject().layer, engine::Layers::NameToLayer("Default"));
        engine::Time::timeScale = 1;
        // A carried item would turn by 25 degrees in the five frames that E is held, so an
        // unchanged angle shows that the carry has ended.
        const float angle = it->transform().angle();
        h->KeyDown(SDLK_e);
        h->Step(5);
        h->KeyUp(SDLK_e);
        EXPECT_FLOAT_EQ(it->transform().angle(), angle) << "a put-down item does not turn";
        EXPECT_EQ(CollecterProbe::received, 0) << "nothing is handed over by a release in a freeze";
        // Off the receiver again for the next round.
        PickUpAndCarry(it, 3, -1);
        Drop(3, -1);
        // Longer than the 0.1 s that Handed lasts, so this ordinary drop has run out before the
        // next round reaches the receiver.
        h->StepSeconds(0.2f);
    }
    EXPECT_NEAR(it->transform().position().z, 0, 1e-5);
}

TEST_F(DeskItem, AnItemInTheCollectionBagKeepsItsLayerWhileCarried) {
    MakeTemplates(1);
    LoadDesk();
    Item* it = PlaceOnDesk(0, 2, 1);
    const int bag = engine::Layers::NameToLayer("CollectionBag");
    // The layer is set before the pick-up. An ordinary item changes to "SelectedItem" while held
    // and back to "Default" afterwards; one in the bag must do neither.
    it->gameObject().layer = bag;
    h->Step(2);
    PickUpAndCarry(it, 0, 1);
    EXPECT_EQ(it->gameObject().layer, bag);
    Drop(0, 1);
    EXPECT_EQ(it->gameObject().layer, bag);
}

// Rotation while carried: Tab or the middle button resets it (and counts), E or R turn clockwise and
// beat Q, Q turns counter-clockwise, the wheel turns by a tenth of a step x 15000 degrees a second.
TEST_F(DeskItem, KeysAndTheWheelTurnOnlyWhileCarrying) {
    MakeTemplates(1);
    LoadDesk();
    // A step is a sixtieth of a second, which makes 5 degrees a frame for the keys. One notch of
    // the wheel gives 0.1 x 15000 / 60 = 25 degrees.
    const float frame = 300.0f / 60;  // degrees per frame at 300 degrees a second
    // A negative perFrame is clockwise. The mixed cases show the order of precedence: E wins over
    // Q, and a key wins over the wheel, so the wheel's 25 degrees are not added.
    struct Case {
        const char* name;
        std::vector<engine::KeyCode> keys;
        float wheel;
        float perFrame;
    } cases[] = {
        {"E", {SDLK_e}, 0, -frame},
        {"R", {SDLK_r}, 0, -frame},
        {"Q", {SDLK_q}, 0, frame},
        {"E beats Q", {SDLK_q, SDLK_e}, 0, -frame},
        {"keys beat the wheel", {SDLK_q}, 1, frame},
        {"wheel", {}, 1, 0.1f * 15000 / 60},
    };
    for (const Case& c : cases) {
        Item* it = PlaceOnDesk(0, 2, 1);
        h->Step(2);
        PickUpAndCarry(it, 0, 1);
        // Taken after the carry has begun, so the difference covers just the one frame with the
        // key or wheel.
        float before = it->transform().angle();
        for (auto k : c.keys) h->KeyDown(k);
        if (c.wheel != 0) engine::Input::Inject(engine::InputEvent::MakeScroll(c.wheel));
        h->Step();
        EXPECT_NEAR(it->transform().angle() - before, c.perFrame, 0.01) << c.name;
        for (auto k : c.keys) h->KeyUp(k);
        Drop(0, 1);
        // Removed before the next case places its own item on the same spot, where two would
        // compete for the press.
        engine::GameObject::Destroy(&it->gameObject());
        h->Step();
    }
    // Nothing turns a resting item.
    Item* it = PlaceOnDesk(0, 2, 1);
    h->Step(2);
    h->KeyDown(SDLK_e);
    h->Step(5);
    h->KeyUp(SDLK_e);
    EXPECT_FLOAT_EQ(it->transform().angle(), 0);
}

TEST_F(DeskItem, TabAndTheMiddleButtonResetTheRotationOnlyWhileCarrying) {
    MakeTemplates(1);
    LoadDesk();
    Item* it = PlaceOnDesk(0, 2, 1);
    // Any angle other than zero would do; it has to be visible that Tab left the resting item
    // alone.
    it->transform().SetAngle(40);
    h->Step(2);
    h->KeyDown(SDLK_TAB);
    h->Step();
    h->KeyUp(SDLK_TAB);
    h->Step();
    EXPECT_NEAR(it->transform().angle(), 40, 1e-3) << "not carried: Tab does nothing";
    EXPECT_EQ(StatisticManager::Instance->RotationReseted, 0);

    PickUpAndCarry(it, 0, 1);
    h->KeyDown(SDLK_TAB);
    h->Step();
    h->KeyUp(SDLK_TAB);
    // Adding 360 before taking the remainder lets -360, 0 and 360 all pass as no rotation.
    EXPECT_NEAR(std::fmod(it->transform().angle() + 360, 360), 0, 1e-3);
    EXPECT_EQ(StatisticManager::Instance->RotationReseted, 1);

    // Turned away again, or the second reset would have nothing to show for itself.
    it->transform().SetAngle(25);
    engine::Input::Inject(
        engine::InputEvent::MakePointer(engine::InputEvent::Type::PointerDown, Screen(0, 1), 2));
    h->Step();
    EXPECT_NEAR(std::fmod(it->transform().angle() + 360, 360), 0, 1e-3);
    EXPECT_EQ(StatisticManager::Instance->RotationReseted, 2);
    EXPECT_TRUE(it->mouseDrag) << "the middle button does not drop the item";
}

TEST_F(DeskItem, ADoubleDropOnAReceiverHandsTheItemOverOnce) {
    MakeTemplates(1, ItemDesc().Category("Electronic"));
    LoadDesk(R"(, {"name": "Customer", "position": [0, 3, 0], "components": [
        {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}, {"type": "CollecterProbe"}]})");
    Item* it = PlaceOnDesk(0, 3, -1);
    h->Step(2);
    PickUpAndCarry(it, 0, 3);
    Drop(0, 3);
    // A second press and release on the same spot follows at once, while the item may still be
    // there. getHumanOnce records the first handover, and neither the receiver nor the statistics
    // may count a second.
    h->PointerDown(Screen(0, 3));
    h->Step();
    Drop(0, 3);
    h->Step(3);
    EXPECT_EQ(CollecterProbe::received, 1);
    EXPECT_TRUE(it->getHumanOnce);
    EXPECT_EQ(StatisticManager::Instance->TotalGivedItem, 1);
    EXPECT_EQ(StatisticManager::Instance->GivedElectronic, 1);
}

TEST_F(DeskItem, OnlyAFreshDropIsHandedOverAndTheSelectedReceiverWins) {
    // Two templates, as the test needs one item that is pushed and one that is dropped. The small
    // circle is there to be removed by the handover.
    MakeTemplates(2, ItemDesc().Extra(R"(, {"type": "CircleCollider2D", "radius": 0.2})"));
    LoadDesk(R"(, {"name": "Customer", "position": [0, 3, 0], "components": [
        {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}, {"type": "CollecterProbe"}]},
      {"name": "Visitor", "position": [6, 3, 0], "components": [{"type": "CollecterProbe"}]})");
    // Pushed onto the receiver without a drop: nothing happens.
    Item* pushed = PlaceOnDesk(0, 3, -1);
    h->Step(2);
    // Moved by its transform and not by a drop, so the item overlaps the trigger without Handed
    // having been set.
    pushed->transform().SetPosition({0, 3, 0});
    h->Step(3);
    EXPECT_EQ(CollecterProbe::received, 0);

    // The visitor stands at (6, 3) and has no collider. The item is dropped inside the customer's
    // trigger, yet the selected receiver gets it.
    gm->SelectedCollecter = h->Find("Visitor");
    Item* dropped = PlaceOnDesk(1, -3, -1);
    h->Step(2);
    PickUpAndCarry(dropped, 0.5f, 3);
    Drop(0.5f, 3);
    h->Step(2);
    EXPECT_EQ(CollecterProbe::received, 1);
    EXPECT_EQ(CollecterProbe::lastReceiver, "Visitor");
    EXPECT_TRUE(dropped->gameObject().GetComponents<engine::CircleCollider2D>().empty())
        << "a handed item loses its circular shapes";
}

TEST_F(DeskItem, StatisticsCountTheKnownCategoriesOnly) {
    // The counter is a pointer to a member, so one loop can read any of them. A null one stands
    // for a category that raises the total and no counter of its own.
    struct Case {
        const char* category;
        int StatisticManager::*counter;
    } cases[] = {{"Boarding Pass", &StatisticManager::GivedBoardingPass},
                 {"Accesories", &StatisticManager::GivedAccesories},
                 {"Clothing", &StatisticManager::GivedClothing},
                 {"Electronic", &StatisticManager::GivedElectronic},
                 {"Pharmacy", &StatisticManager::GivedPharmacy},
                 {"Personal", &StatisticManager::GivedPersonal},
                 {"Item", &StatisticManager::GivedOtherItem},
                 {"Toys", nullptr}};
    MakeTemplates(1);
    LoadDesk();
    Item* it = PlaceOnDesk(0, 2, 1);
    auto* s = StatisticManager::Instance;
    // Sums the seven category counters; together with the check of the single counter this also
    // reveals an item counted under two categories.
    auto categories = [s] {
        return s->GivedBoardingPass + s->GivedAccesories + s->GivedClothing + s->GivedElectronic +
               s->GivedPharmacy + s->GivedPersonal + s->GivedOtherItem;
    };
    for (const Case& c : cases) {
        int total = s->TotalGivedItem, counted = categories(), own = c.counter ? s->*c.counter : 0;
        it->ItemCategory = c.category;
        it->SetStatistics();
        EXPECT_EQ(s->TotalGivedItem, total + 1) << c.category;
        EXPECT_EQ(categories(), counted + (c.counter ? 1 : 0)) << c.category;
        if (c.counter) {
            EXPECT_EQ(s->*c.counter, own + 1) << c.category;
        }
    }
}

TEST_F(DeskItem, TheDeleteEffectGrowsShrinksDarkensAndEnds) {
    // "Shade" is looked up by name, so its template has to be written before the desk is loaded
    // and the item placed.
    MakeTemplates(1, ItemDesc()
                         .ItemFields(R"(, "ShadowObject": "Shade")")
                         .Extra(R"(, {"type": "SpriteRenderer", "sprite": "items/umbrella"})"));
    h->WriteTemplate("Shade", R"({"name": "Shade", "components": [{"type": "SpriteRenderer"}]})");
    LoadDesk();
    Item* it = PlaceOnDesk(0, 2, 1);
    h->Step(2);
    // A Ref turns false once its object is destroyed, which lets the test ask for the shadow and
    // the item after they are gone; a raw pointer would dangle.
    engine::Ref<engine::GameObject> shadow = it->Shadow;
    ASSERT_TRUE(shadow);
    auto* col = it->GetComponent<engine::BoxCollider2D>();
    engine::Ref<engine::GameObject> go = &it->gameObject();

    // The first step of the effect is made within this call: the item moves from x = 2 to 3.5
    // before a frame has passed. It also leaves the table list and stops colliding at once, so it
    // cannot be counted or pushed while it fades.
    it->StartDelete({5, 1, 0});
    EXPECT_TRUE(it->willDelete);
    EXPECT_FALSE(col->enabled());
    EXPECT_TRUE(gm->ItemsOnTable.empty());
    EXPECT_NEAR(it->transform().position().x, 3.5f, 1e-4) << "at most 1.5 units a step";
    h->Step();
    EXPECT_FALSE(shadow);
    // With the step in the call and the one above these make ten: 1 + 10 x 0.05 = 1.5.
    h->Step(8);
    EXPECT_NEAR(it->transform().localScale.x, 1.5f, 1e-4) << "ten growth steps of a twentieth";
    EXPECT_NEAR(it->transform().position().x, 5, 1e-4);
    // Fourteen shrinking steps of 0.05 lead from 1.5 to 0.8, while red falls by 0.03 a step to
    // 0.58. The item darkens but stays opaque.
    h->Step(14);
    EXPECT_NEAR(it->transform().localScale.x, 0.8f, 1e-4);
    EXPECT_NEAR(it->Renderer()->color.r, 1 - 14 * 0.03f, 1e-4);
    EXPECT_FLOAT_EQ(it->Renderer()->color.a, 1);
    h->Step(2);
    EXPECT_FALSE(go) << "gone after the last step";
}

TEST_F(DeskItem, AShadowFollowsAndFallsFartherWhileLifted) {
    MakeTemplates(1, ItemDesc()
                         .ItemFields(R"(, "ShadowObject": "Shade")")
                         .Extra(R"(, {"type": "SpriteRenderer", "sprite": "items/umbrella"})"));
    h->WriteTemplate("Shade", R"({"name": "Shade", "components": [{"type": "SpriteRenderer"}]})");
    LoadDesk();
    Item* it = PlaceOnDesk(0, 2, 1);
    h->Step(2);
    engine::GameObject* s = it->Shadow.get();
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->transform().position().x, 2 + Item::kShadowRest.x, 1e-4);
    EXPECT_EQ(s->GetComponent<engine::SpriteRenderer>()->sprite, it->Renderer()->sprite);
    PickUpAndCarry(it, 0, 0);
    EXPECT_NEAR(s->transform().position().x, it->transform().position().x + Item::kShadowLifted.x, 1e-4);
    // A greater z is farther from the viewer, so the shadow is drawn behind its item even while
    // that is lifted.
    EXPECT_GT(s->transform().position().z, it->transform().position().z);
    // Taken while the shadow exists; after the item is destroyed the raw pointer s must not be
    // used.
    engine::Ref<engine::GameObject> shadow = s;
    Drop(0, 0);
    engine::GameObject::Destroy(&it->gameObject());
    h->Step(2);
    EXPECT_FALSE(shadow) << "the shadow goes with its item";
}

// About 6 in 11 items with looks take one; items without looks never do; a look given from outside
// is kept.
TEST_F(DeskItem, AboutSixInElevenItemsTakeALook) {
    // Item0 has two looks to choose from and Item1 none, so the second serves as the control.
    MakeTemplates({ItemDesc()
                       .ItemFields(R"(, "Variations": ["items/umbrella_v1", "items/umbrella_v2"])")
                       .Extra(R"(, {"type": "SpriteRenderer", "sprite": "items/umbrella"})"),
                   ItemDesc().Extra(R"(, {"type": "SpriteRenderer", "sprite": "items/mug"})")});
    LoadDesk();
    const int n = 1100;
    int looks = 0, used[2] = {0, 0}, plainChanged = 0;
    // Eleven batches of a hundred keep the scene small. The items stand one unit apart, far above
    // the desk, and are destroyed before the next batch.
    for (int batch = 0; batch < n / 100; ++batch) {
        std::vector<Item*> made, plain;
        for (int i = 0; i < 100; ++i) {
            made.push_back(engine::GameObject::Instantiate("Item0", {0, 20.0f + i, 0})->GetComponent<Item>());
            plain.push_back(
                engine::GameObject::Instantiate("Item1", {3, 20.0f + i, 0})->GetComponent<Item>());
        }
        // The look is chosen when an item starts, so a frame must pass before TakenVariation means
        // anything.
        h->Step();
        for (Item* it : made)
            if (it->TakenVariation >= 0) {
                ++looks;
                ++used[it->TakenVariation];
                EXPECT_EQ(it->Renderer()->sprite, it->Variations[it->TakenVariation]);
            } else {
                EXPECT_EQ(it->Renderer()->sprite->Name(), "items/umbrella");
            }
        for (Item* it : plain)
            plainChanged += it->TakenVariation != -1 || it->Renderer()->sprite->Name() != "items/mug";
        for (Item* it : made) engine::GameObject::Destroy(&it->gameObject());
        for (Item* it : plain) engine::GameObject::Destroy(&it->gameObject());
        h->Step();
    }
    // 600 of 1100 are expected. The standard deviation is about 16.5, so a margin of 60 is rarely
    // exceeded by chance; for the same reason a look needs just a third of the total, not half.
    EXPECT_NEAR(looks, n * 6 / 11, 60);
    EXPECT_GT(used[0], looks / 3);
    EXPECT_GT(used[1], looks / 3);
    EXPECT_EQ(plainChanged, 0);

    engine::GameObject* given = engine::GameObject::Instantiate("Item0", {0, 40, 0});
    auto* it = given->GetComponent<Item>();
    // Set before the first frame, or the item could draw a look of its own at its start.
    // TakenVariation stays -1 because it records the item's own draw, not a look forced on it.
    it->VariationGived = true;
    it->ForceVariation(1);
    it->ForceVariation(7);  // no such look: nothing changes
    h->Step();
    EXPECT_EQ(it->TakenVariation, -1);
    EXPECT_EQ(it->Renderer()->sprite->Name(), "items/umbrella_v2");
}

TEST_F(DeskItem, StopRigidbodyHaltsTheBodyTwice) {
    MakeTemplates(1);
    LoadDesk();
    Item* it = PlaceOnDesk(0, 2, 1);
    h->Step(2);
    auto* body = it->body();
    // The body is still moving after 0.3 s and at rest by 0.55 s. The second push, given after
    // that halt, must be stopped as well by 0.67 s, which a single halt would not do.
    body->SetVelocity({3, 0});
    it->StartStopRigidbody();
    h->StepSeconds(0.3f);
    EXPECT_GT(std::fabs(body->velocity().x), 0.01f);
    h->StepSeconds(0.25f);
    EXPECT_NEAR(body->velocity().x, 0, 1e-4);
    body->SetVelocity({3, 0});
    h->StepSeconds(0.12f);
    EXPECT_NEAR(body->velocity().x, 0, 1e-4);
}
