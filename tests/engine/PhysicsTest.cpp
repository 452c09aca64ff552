/*
 * Checks the 2D physics layer from the outside: tests load small JSON scenes into a Harness,
 * advance them by frames or by direct Physics2D::Simulate calls, and compare the contacts heard
 * and the poses reached with expected values. ContactLog components append their hooks to one
 * shared list, which Take empties, so an assertion sees only what happened since the previous one.
 * That list and the gravity setting outlive a scene, so the fixture resets them around the tests.
 * Two further components serve one test each: Chaos counts open contacts while altering the world
 * at random, and DrawProbe samples positions during drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// One list for all instances, so its order is the order of delivery across objects. Entries hold
// names and not pointers, which keeps them readable after the objects are destroyed.
std::vector<std::string> g_contacts;

// Records contacts as "<object>.<Hook>:<other object>".
class ContactLog : public Behaviour {
  public:
    static void Describe(Fields<ContactLog>&) {}
    // Optional reactions set by a test. They run inside the hook, while the contact is still being
    // delivered, and after the entry is logged, so a reaction that destroys objects cannot lose
    // the entry.
    std::function<void(Collider2D*)> onTriggerExit;
    std::function<void(Collider2D*)> onTriggerEnter;
    // Overwritten by each collision enter, so it describes the latest one only.
    Collision2D lastEnter;
    void Note(const char* hook, GameObject& other) {
        g_contacts.push_back(gameObject().name + "." + hook + ":" + other.name);
    }
    void OnTriggerEnter2D(Collider2D* c) override {
        Note("TriggerEnter", c->gameObject());
        if (onTriggerEnter) onTriggerEnter(c);
    }
    void OnTriggerStay2D(Collider2D* c) override { Note("TriggerStay", c->gameObject()); }
    void OnTriggerExit2D(Collider2D* c) override {
        Note("TriggerExit", c->gameObject());
        if (onTriggerExit) onTriggerExit(c);
    }
    // Collision stays are not recorded. A ball resting through many steps therefore leaves a
    // single CollisionEnter entry, which lets tests compare the whole log with one line.
    void OnCollisionEnter2D(const Collision2D& c) override {
        lastEnter = c;
        Note("CollisionEnter", *c.gameObject);
    }
    void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", *c.gameObject); }
};
CLAIMDESK_COMPONENT(ContactLog);

// Moves the entries out and leaves the list empty, so a second call in a row returns nothing. Keep
// the result in a local when several checks need it.
std::vector<std::string> Take() {
    return std::exchange(g_contacts, {});
}
// Both sides of one contact hear of it; which side first is not part of the contract.
std::vector<std::string> TakeSorted() {
    auto v = Take();
    std::sort(v.begin(), v.end());
    return v;
}
// Compares whole entries, so "Area.TriggerEnter:B" does not count "Area.TriggerEnter:Box".
size_t Count(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
}

class Physics : public ::testing::Test {
  protected:
    // Some tests set the static gravity to zero; setting it here as well as in TearDown means no
    // test depends on which one ran before it.
    void SetUp() override {
        g_contacts.clear();
        Physics2D::gravity = {0, -9.81f};
    }
    // Runs after a failed ASSERT too, so a test that stops halfway still gives normal gravity
    // back.
    void TearDown() override { Physics2D::gravity = {0, -9.81f}; }
};

// A floating dynamic box (no gravity) and a static trigger area far apart.
const char* kAreaAndBox = R"({"name": "T", "objects": [
  {"name": "Area", "components": [{"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}, {"type": "ContactLog"}]},
  {"name": "Box", "position": [5, 0, 0], "components": [
     {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}, {"type": "ContactLog"}]}
]})";

}  // namespace

TEST_F(Physics, TriggerEntersStaysEveryStepAndExits) {
    Harness h;
    h.LoadScene(kAreaAndBox);
    GameObject* box = h.Find("Box");
    h.Step(3);
    EXPECT_TRUE(Take().empty());

    // The area spans -1 to 1 and the box is 0.5 wide, so at x = 0.5 it covers 0.25 to 0.75, fully
    // inside; at x = 5 it is well clear.
    box->transform().SetPosition({0.5f, 0, 0});
    // One call is one physics step, whereas h.Step counts drawn frames. The exact stay counts
    // below need this control.
    Physics2D::Simulate(0.02f);
    EXPECT_EQ(TakeSorted(), (std::vector<std::string>{"Area.TriggerEnter:Box", "Box.TriggerEnter:Area"}));
    // The entering step logged no stay, so three further steps must give exactly three per side.
    for (int i = 0; i < 3; ++i) Physics2D::Simulate(0.02f);
    auto stays = Take();
    EXPECT_EQ(Count(stays, "Area.TriggerStay:Box"), 3u);
    EXPECT_EQ(Count(stays, "Box.TriggerStay:Area"), 3u);

    box->transform().SetPosition({5, 0, 0});
    Physics2D::Simulate(0.02f);
    EXPECT_EQ(TakeSorted(), (std::vector<std::string>{"Area.TriggerExit:Box", "Box.TriggerExit:Area"}));
    // A pair that has ended stays silent: no second exit and no late stay.
    Physics2D::Simulate(0.02f);
    EXPECT_TRUE(Take().empty());
}

// Every way of switching a collider off ends its contacts before the call returns, once.
TEST_F(Physics, SwitchingOffDeliversExitsAtOnce) {
    struct Case {
        const char* name;
        // Switches the box off by one route. No physics step follows before the log is checked, so
        // the exit has to come from inside this call.
        std::function<void(GameObject& box)> off;
        const char* exitHook;
    };
    // The routes act on the collider, its object, the parent or the body. The last one leaves the
    // collider itself enabled and removes only the body, yet the area must still hear an exit.
    const Case cases[] = {
        {"collider disabled", [](GameObject& b) { b.GetComponent<Collider2D>()->SetEnabled(false); },
         "TriggerExit"},
        {"object deactivated", [](GameObject& b) { b.SetActive(false); }, "TriggerExit"},
        {"parent deactivated", [](GameObject& b) { b.transform().parent()->gameObject().SetActive(false); },
         "TriggerExit"},
        {"object destroyed", [](GameObject& b) { GameObject::Destroy(&b); }, "TriggerExit"},
        {"collider destroyed", [](GameObject& b) { GameObject::Destroy(b.GetComponent<Collider2D>()); },
         "TriggerExit"},
        {"body destroyed", [](GameObject& b) { GameObject::Destroy(b.GetComponent<Rigidbody2D>()); },
         "TriggerExit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.LoadScene(R"({"name": "T", "objects": [
          {"name": "Area", "components": [{"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true},
                                          {"type": "ContactLog"}]},
          {"name": "Holder", "children": [
            {"name": "Box", "position": [0.5, 0, 0], "components": [
              {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]}]}
        ]})");
        h.Step(3);
        // Only the area carries a ContactLog, so each contact gives one entry and the log needs no
        // sorting. This is an ASSERT because an exit means nothing unless the enter came first.
        ASSERT_EQ(Count(Take(), "Area.TriggerEnter:Box"), 1u);
        c.off(*h.Find("Holder/Box"));
        EXPECT_EQ(Take(), (std::vector<std::string>{std::string("Area.") + c.exitHook + ":Box"}));
        // Further frames must not report the exit a second time. The loop rejects only exit
        // entries and tolerates any others.
        h.Step(5);
        for (const std::string& e : Take()) EXPECT_EQ(e.find("Exit"), std::string::npos) << e;
    }
}

TEST_F(Physics, SolidToTriggerEndsTheCollisionAtOnceAndBeginsATrigger) {
    Harness h;
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "Floor", "components": [{"type": "BoxCollider2D", "size": [10, 1]}, {"type": "ContactLog"}]},
      {"name": "Ball", "position": [0, 1.2, 0], "components": [
         {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.5}, {"type": "ContactLog"}]}
    ]})");
    // The ball's underside starts at 0.7 and the floor's top is at 0.5. Falling 0.2 takes about
    // 0.2 s, so half a second leaves time to land.
    h.StepSeconds(0.5f);
    auto log = Take();
    ASSERT_EQ(Count(log, "Ball.CollisionEnter:Floor"), 1u);
    ASSERT_EQ(Count(log, "Floor.CollisionEnter:Ball"), 1u);

    // The two halves of the change arrive at different times: the collision exit during this call,
    // the trigger enter with the next step.
    h.Find("Ball")->GetComponent<Collider2D>()->SetTrigger(true);
    EXPECT_EQ(TakeSorted(),
              (std::vector<std::string>{"Ball.CollisionExit:Floor", "Floor.CollisionExit:Ball"}));
    Physics2D::Simulate(0.02f);
    EXPECT_EQ(TakeSorted(), (std::vector<std::string>{"Ball.TriggerEnter:Floor", "Floor.TriggerEnter:Ball"}));
}

// The conveyor pattern: a loop that switches the first listed item off until its list is empty
// relies on the area's exit handler removing the item before the loop looks again.
TEST_F(Physics, ExitHandlerRunsInsideTheLoopThatSwitchesShapesOff) {
    Harness h;
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "Belt", "components": [{"type": "BoxCollider2D", "size": [6, 2], "isTrigger": true},
                                      {"type": "ContactLog"}]},
      {"name": "A", "position": [-2, 0, 0], "components": [{"type": "Rigidbody2D", "gravityScale": 0},
                                                           {"type": "BoxCollider2D", "size": [0.5, 0.5]}]},
      {"name": "B", "position": [0, 0, 0], "components": [{"type": "Rigidbody2D", "gravityScale": 0},
                                                          {"type": "BoxCollider2D", "size": [0.5, 0.5]}]},
      {"name": "C", "position": [2, 0, 0], "components": [{"type": "Rigidbody2D", "gravityScale": 0},
                                                          {"type": "BoxCollider2D", "size": [0.5, 0.5]}]}
    ]})");
    std::vector<GameObject*> items;
    auto* belt = h.Find("Belt")->GetComponent<ContactLog>();
    // The two handlers keep items equal to the set of shapes now inside the belt; the loop below
    // never edits the list itself.
    belt->onTriggerEnter = [&](Collider2D* c) { items.push_back(&c->gameObject()); };
    belt->onTriggerExit = [&](Collider2D* c) { std::erase(items, &c->gameObject()); };
    h.Step(3);
    ASSERT_EQ(items.size(), 3u);
    // Bounds the loop, so a missing exit fails the test instead of hanging it. Each pass disables
    // one collider, whose exit handler erases that item before the list is tested again. With the
    // list empty the && stops before the increment, so three items leave guard at exactly 3.
    int guard = 0;
    while (!items.empty() && ++guard < 10) items.front()->GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(guard, 3);
}

TEST_F(Physics, CollisionEnterCarriesContactAndExitFollowsSeparation) {
    Harness h;
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "Floor", "components": [{"type": "BoxCollider2D", "size": [10, 1]}]},
      {"name": "Ball", "position": [0, 2, 0], "components": [
         {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.5}, {"type": "ContactLog"}]}
    ]})");
    // The ball's underside falls from 1.5 to the floor's top at 0.5, which takes about 0.45 s; the
    // rest of the second lets it settle.
    h.StepSeconds(1);
    auto* ball = h.Find("Ball");
    auto* log = ball->GetComponent<ContactLog>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Ball.CollisionEnter:Floor"}));
    EXPECT_NEAR(log->lastEnter.normal.x, 0, 1e-3);
    EXPECT_NEAR(log->lastEnter.normal.y, -1, 1e-3);  // from the ball toward the floor
    // The contact lies on the floor's top face: half of its height of 1, centred on the origin.
    EXPECT_NEAR(log->lastEnter.point.y, 0.5f, 0.05f);
    // A drop of 1 m lands at roughly 4.4 m/s, so the bound checks the sign and a rough size rather
    // than an exact speed.
    EXPECT_GT(log->lastEnter.relativeVelocity.y, 1.0f);  // the floor comes up at the ball
    // Resting on the floor: the body wrote its pose back, depth untouched.
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);

    // Placed far above the floor through its transform, the ball has its exit reported by the end
    // of one step.
    ball->transform().SetPosition({0, 4, 0});
    Physics2D::Simulate(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Ball.CollisionExit:Floor"}));
}

TEST_F(Physics, LayerMatrixDecidesWhichLayersMeet) {
    struct Case {
        const char* ballLayer;
        const char* floorLayer;
        bool collide;
    };
    // The second and third cases are the same ignored pair with the roles swapped, so the rule
    // must hold in both directions. The last two show that a layer can ignore itself and still
    // meet others.
    const Case cases[] = {
        {"Default", "Default", true},
        {"SelectedItem", "Default", false},
        {"Default", "SelectedItem", false},
        {"Note", "Default", true},
        {"Note", "Note", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ballLayer) + " on " + c.floorLayer);
        Harness h;
        std::string err;
        // Loaded before the scene, because the objects there refer to these layers by name.
        ASSERT_TRUE(Layers::LoadJson(R"({"layers": ["Default", "SelectedItem", "Note"],
                                         "ignoreCollision": [["SelectedItem", "Default"], ["Note", "Note"]]})",
                                     err))
            << err;
        h.LoadScene(std::string(R"({"name": "T", "objects": [
          {"name": "Floor", "layer": ")") +
                    c.floorLayer + R"(", "components": [{"type": "BoxCollider2D", "size": [10, 1]}]},
          {"name": "Ball", "layer": ")" +
                    c.ballLayer + R"(", "position": [0, 1.5, 0], "components": [
             {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.5}, {"type": "ContactLog"}]}
        ]})");
        h.StepSeconds(1);
        EXPECT_EQ(Count(Take(), "Ball.CollisionEnter:Floor"), c.collide ? 1u : 0u);
        // The height confirms what the log says. A ball that is stopped rests at 0.5 + 0.5 = 1.0,
        // while one that passes through falls about 4.9 m in the second, from 1.5 to around -3.4;
        // 0.9 separates the two.
        EXPECT_EQ(h.Find("Ball")->transform().position().y > 0.9f, c.collide);
    }
}

// A resting ball whose layer changes to one the floor ignores leaves the floor and falls through.
TEST_F(Physics, ChangingTheLayerAtRunTimeRefilters) {
    Harness h;
    std::string err;
    ASSERT_TRUE(Layers::LoadJson(
        R"({"layers": ["Default", "SelectedItem"], "ignoreCollision": [["SelectedItem", "Default"]]})", err));
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "Floor", "components": [{"type": "BoxCollider2D", "size": [10, 1]}]},
      {"name": "Ball", "position": [0, 1.2, 0], "components": [
         {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.5}, {"type": "ContactLog"}]}
    ]})");
    h.StepSeconds(2);  // long enough to fall asleep on the floor
    ASSERT_EQ(Take(), (std::vector<std::string>{"Ball.CollisionEnter:Floor"}));
    GameObject* ball = h.Find("Ball");
    // The layer changes by plain assignment with no call to Physics2D, so the engine has to notice
    // it by itself, even for a body at rest.
    ball->layer = Layers::NameToLayer("SelectedItem");
    h.StepSeconds(0.5f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Ball.CollisionExit:Floor"}));
    // From its resting height of 1.0 the ball falls a little over 1.2 m in half a second, ending
    // just below zero. A much shorter run would not get there.
    EXPECT_LT(ball->transform().position().y, 0);
}

TEST_F(Physics, TransformMovesBodiesAndBodiesWriteBack) {
    Harness h;
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "Post", "components": [{"type": "BoxCollider2D", "size": [1, 1]}]},
      {"name": "Child", "position": [3, 0, 0], "children": [
        {"name": "Pad", "position": [1, 0, 0], "components": [{"type": "CircleCollider2D", "radius": 0.25}]}]},
      {"name": "Rock", "position": [-4, 5, 2], "angle": 30, "components": [
         {"type": "Rigidbody2D", "freezeRotation": true}, {"type": "BoxCollider2D"}]}
    ]})");
    // No step runs between the moves and the queries in this first half, so a query must already
    // see transforms changed just before it.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), h.Find("Post")->GetComponent<Collider2D>());
    h.Find("Post")->transform().SetPosition({2, 2, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    // Moved to (2, 2), the unit box reaches 2.5 on both axes, so 2.4 lies just inside its corner.
    EXPECT_EQ(Physics2D::OverlapPoint({2.4f, 2.4f}), h.Find("Post")->GetComponent<Collider2D>());
    // A static collider follows its parent.
    EXPECT_NE(Physics2D::OverlapPoint({4, 0}), nullptr);
    // Pad sits 1 to the right of Child, so its centre moves from (4, 0) to (1, -3) although only
    // the parent was touched.
    h.Find("Child")->transform().SetPosition({0, -3, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({4, 0}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({1, -3}), nullptr);

    GameObject* rock = h.Find("Rock");
    h.StepSeconds(0.5f);
    Vec3 p = rock->transform().position();
    EXPECT_NEAR(p.x, -4, 1e-4);
    EXPECT_LT(p.y, 4.0f);  // about 1.2 m after half a second of falling
    EXPECT_GT(p.y, 3.5f);
    // Compared exactly because simulation is planar: writing the pose back must leave z as the
    // scene set it.
    EXPECT_EQ(p.z, 2);
    EXPECT_NEAR(rock->transform().angle(), 30, 1e-3);
}

TEST_F(Physics, BodiesMoveByForcesVelocityAndMovePosition) {
    Harness h;
    Physics2D::gravity = {0, 0};
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "Puck", "components": [{"type": "Rigidbody2D", "mass": 2}, {"type": "CircleCollider2D"}]},
      {"name": "Lift", "position": [0, -5, 0], "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
                                                             {"type": "BoxCollider2D"}]},
      {"name": "Spinner", "position": [5, 5, 0], "components": [{"type": "Rigidbody2D", "angularDrag": 0}, {"type": "BoxCollider2D"}]}
    ]})");
    auto* puck = h.Find("Puck")->GetComponent<Rigidbody2D>();
    puck->AddForce({4, 0}, ForceMode2D::Impulse);  // before the body exists: kept for the first step
    Physics2D::Simulate(0.02f);
    EXPECT_NEAR(puck->velocity().x, 2.0f, 1e-4);  // impulse / mass
    puck->SetVelocity({0, 0});
    for (int i = 0; i < 50; ++i) {
        // A force lasts for one step, which is why it is added again on each pass. With mass 2 it
        // raises the speed by 2 / 2 * 0.02 = 0.02 per step, or 1.0 after fifty.
        puck->AddForce({2, 0});  // 1 m/s^2 for one second
        Physics2D::Simulate(0.02f);
    }
    EXPECT_NEAR(puck->velocity().x, 1.0f, 1e-3);

    auto* lift = h.Find("Lift")->GetComponent<Rigidbody2D>();
    // The whole move, 1 unit on each axis, is completed within the single step that follows.
    lift->MovePosition({1, -4});
    Physics2D::Simulate(0.02f);
    EXPECT_NEAR(h.Find("Lift")->transform().position().x, 1, 1e-4);
    EXPECT_NEAR(h.Find("Lift")->transform().position().y, -4, 1e-4);
    EXPECT_NEAR(lift->velocity().x, 0, 1e-5);  // the move does not keep the body going

    auto* spinner = h.Find("Spinner")->GetComponent<Rigidbody2D>();
    // Degrees per second. With angularDrag at 0 in the scene nothing slows the spin, so fifty
    // steps of 0.02 s turn it by 90 degrees.
    spinner->SetAngularVelocity(90);
    for (int i = 0; i < 50; ++i) Physics2D::Simulate(0.02f);
    EXPECT_NEAR(h.Find("Spinner")->transform().angle(), 90, 0.5);
}

TEST_F(Physics, QueriesFindShapesNearestFirstWithinTheMask) {
    Harness h;
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "Back", "position": [0, 0, 1], "components": [{"type": "BoxCollider2D", "size": [4, 4]}]},
      {"name": "Front", "position": [0, 0, -1], "components": [{"type": "BoxCollider2D", "size": [2, 2]}]},
      {"name": "TieOld", "position": [0, 0, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}]},
      {"name": "TieNew", "position": [0, 0, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}]},
      {"name": "Wall", "position": [10, 0, 0], "layer": "Water", "components": [{"type": "BoxCollider2D", "size": [1, 10]}]},
      {"name": "L", "position": [0, 20, 0], "components": [
         {"type": "PolygonCollider2D", "points": [[0, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]]}]}
    ]})");
    std::vector<std::string> names;
    for (Collider2D* c : Physics2D::OverlapPointAll({0.5f, 0.5f})) names.push_back(c->gameObject().name);
    // Lower z comes first, so Front at -1 leads and Back at 1 ends the list. At equal depth the
    // object created later wins, which puts TieNew before TieOld.
    EXPECT_EQ(names, (std::vector<std::string>{"Front", "TieNew", "TieOld", "Back"}));
    // (1.5, 1.5) is outside the 2 by 2 boxes, which end at 1, and inside the 4 by 4 one, which
    // ends at 2.
    EXPECT_EQ(Physics2D::OverlapPointAll({1.5f, 1.5f}).size(), 1u);

    // The ray starts beyond the stacked boxes and meets the wall's near face at 10 - 0.5 = 9.5, a
    // distance of 4.5. The limit of 3 below therefore stops short of it, and the inverted mask
    // leaves out the wall's layer.
    RaycastHit2D hit = Physics2D::Raycast({5, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name, "Wall");
    EXPECT_NEAR(hit.point.x, 9.5f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4);
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
    EXPECT_FALSE(Physics2D::Raycast({5, 0}, {1, 0}, 3));
    EXPECT_FALSE(Physics2D::Raycast({5, 0}, {1, 0}, 100, ~Physics2D::LayerMask({"Water"})));

    // A concave outline: the notch is empty, both arms are solid.
    Collider2D* l = h.Find("L")->GetComponent<Collider2D>();
    // The outline is shifted up by 20, so these points are (1.5, 0.5), (0.5, 1.5) and (1.5, 1.5)
    // in its own coordinates: the lower arm, the left arm and the notch. A convex hull around the
    // points would not test the notch reliably, so the shape has to keep its concave corner.
    EXPECT_TRUE(l->OverlapPoint({1.5f, 20.5f}));
    EXPECT_TRUE(l->OverlapPoint({0.5f, 21.5f}));
    EXPECT_FALSE(l->OverlapPoint({1.5f, 21.5f}));
}

TEST_F(Physics, ScalingAnObjectResizesItsShape) {
    Harness h;
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "Item", "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [1, 1]}]}
    ]})");
    GameObject* item = h.Find("Item");
    // 0.55 lies between the half width before scaling, 0.5, and after it, 0.6, so the same point
    // misses first and hits afterwards. No step is needed in between.
    EXPECT_EQ(Physics2D::OverlapPoint({0.55f, 0}), nullptr);
    item->transform().localScale = {1.2f, 1.2f, 1};
    EXPECT_NE(Physics2D::OverlapPoint({0.55f, 0}), nullptr);
    EXPECT_NEAR(item->GetComponent<Collider2D>()->bounds().w, 1.2f, 0.05f);
}

// Handlers may switch colliders off, destroy objects and create new ones while contacts are
// delivered; stepping from inside a handler is refused with a message naming the right place.
TEST_F(Physics, HandlersMayChangeTheWorldButNotStepIt) {
    Harness h;
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "Area", "components": [{"type": "BoxCollider2D", "size": [4, 4], "isTrigger": true}, {"type": "ContactLog"}]},
      {"name": "A", "position": [-1, 0, 0], "components": [{"type": "Rigidbody2D", "gravityScale": 0},
                                                           {"type": "BoxCollider2D", "size": [0.5, 0.5]}]},
      {"name": "B", "position": [1, 0, 0], "components": [{"type": "Rigidbody2D", "gravityScale": 0},
                                                          {"type": "BoxCollider2D", "size": [0.5, 0.5]}]}
    ]})");
    // Collects log output so that the message for the refused step can be checked at the end.
    LogCapture capture;
    auto* area = h.Find("Area")->GetComponent<ContactLog>();
    int entered = 0;
    // Runs while contacts are being delivered. Only the first call does anything beyond counting,
    // so the enter of the spawned object later on does not set off another round.
    area->onTriggerEnter = [&](Collider2D* c) {
        ++entered;
        if (entered == 1) {
            // The other item goes before its own enter is delivered.
            GameObject* other = h.Find(c->gameObject().name == "A" ? "B" : "A");
            // Which item enters first is not fixed, so the handler destroys whichever one it was
            // not called for. That item's enter from the same step must then be dropped, which is
            // why entered is still 1 afterwards.
            GameObject::Destroy(other);
            GameObject* spawned = SceneManager::CreateObject("Spawned");
            // Created at the origin, inside the area, and kept there by zero gravity. Its enter is
            // expected from a later step and not from the delivery now in progress.
            spawned->AddComponent<Rigidbody2D>()->gravityScale = 0;
            spawned->AddComponent<BoxCollider2D>();
            // This nested step is refused with a logged message, and the delivery around it
            // carries on, as the next check shows.
            Physics2D::Simulate(0.02f);
            EXPECT_TRUE(Physics2D::IsDispatching());
        }
    };
    h.Step(2);  // the first physics step falls in the second frame
    auto log = Take();
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(Count(log, "Area.TriggerEnter:A") + Count(log, "Area.TriggerEnter:B"), 1u);
    EXPECT_TRUE(capture.Contains("step from FixedUpdate"));
    h.Step(2);
    EXPECT_EQ(Count(Take(), "Area.TriggerEnter:Spawned"), 1u);
    EXPECT_FALSE(Physics2D::IsDispatching());
}

// Colliders below a body move with it and report to the body's object as well as their own.
TEST_F(Physics, ChildCollidersJoinTheBodyAbove) {
    Harness h;
    Physics2D::gravity = {0, 0};
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "Area", "position": [2.5, 0, 0], "components": [{"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}]},
      {"name": "Cart", "components": [{"type": "Rigidbody2D"}, {"type": "ContactLog"}], "children": [
        {"name": "Wheel", "position": [1, 0, 0], "components": [{"type": "CircleCollider2D", "radius": 0.25}, {"type": "ContactLog"}]}]}
    ]})");
    GameObject* cart = h.Find("Cart");
    auto* wheel = h.Find("Cart/Wheel")->GetComponent<Collider2D>();
    EXPECT_EQ(wheel->attachedRigidbody(), cart->GetComponent<Rigidbody2D>());
    // At 2 m/s for half a second the wheel's centre goes from 1 to 2. Its right edge, 0.25 ahead,
    // reaches the area's left side at 2.0 after 0.375 s, so the contact begins within the run.
    cart->GetComponent<Rigidbody2D>()->SetVelocity({2, 0});
    h.StepSeconds(0.5f);
    EXPECT_NEAR(h.Find("Cart/Wheel")->transform().position().x, 2, 0.05f);
    auto log = Take();
    // One physical contact, two listeners: the object holding the body and the object holding the
    // shape each hear it once.
    EXPECT_EQ(Count(log, "Cart.TriggerEnter:Area"), 1u);
    EXPECT_EQ(Count(log, "Wheel.TriggerEnter:Area"), 1u);
    // Without its body the wheel is static where it stands; its contacts end at once.
    GameObject::Destroy(cart->GetComponent<Rigidbody2D>());
    EXPECT_EQ(TakeSorted(), (std::vector<std::string>{"Cart.TriggerExit:Area", "Wheel.TriggerExit:Area"}));
    EXPECT_EQ(wheel->attachedRigidbody(), nullptr);
}

namespace {
// Tracks, per pair and kind, whether an enter is open; breaks the world at random from inside the
// contact hooks.
std::map<std::string, int> g_open;
// Hooks only count breaches here, and the test checks the total after stepping.
int g_misordered = 0;
// Not reset between seeds, so an id is never used twice during the test.
int g_chaosIds = 0;
// Each instance records its own side of a contact, so a pair in which both objects carry one uses
// two entries.
class Chaos : public Behaviour {
  public:
    static void Describe(Fields<Chaos>&) {}
    // The colon ends the number, so erasing by the prefix "1:" leaves the entries of "12:" alone.
    const std::string id = std::to_string(++g_chaosIds) + ":";
    void Track(const char* kind, Collider2D* other, int delta) {
        // A new key starts at 0, so a stay or exit with no enter before it is counted as a breach.
        // A normal contact goes 0, 1, then back to 0; a repeated enter would reach 2. The kind is
        // part of the key because SetTrigger can end a pair as one kind and begin it as the other.
        int& open = g_open[id + kind + std::to_string(other->serial())];
        open += delta;
        if (open < 0 || open > 1) ++g_misordered;
        if (delta == 0 && open != 1) ++g_misordered;  // a stay outside enter..exit
    }
    // A dying object hears no exits; its own record goes with it.
    void OnMarkedForDestroy() override {
        std::erase_if(g_open, [this](auto& e) { return e.first.starts_with(id); });
    }
    // In each hook Track comes before Mischief, which may destroy this object or the other one.
    // Tracking afterwards could record a contact for an object whose entries were just erased.
    void OnTriggerEnter2D(Collider2D* c) override { Track("T", c, 1), Mischief(); }
    void OnTriggerStay2D(Collider2D* c) override { Track("T", c, 0), Mischief(); }
    void OnTriggerExit2D(Collider2D* c) override { Track("T", c, -1), Mischief(); }
    void OnCollisionEnter2D(const Collision2D& c) override { Track("C", c.collider, 1), Mischief(); }
    void OnCollisionExit2D(const Collision2D& c) override { Track("C", c.collider, -1), Mischief(); }
    void Mischief() {
        // The upper bound is exclusive, as the index drawn below relies on, so about one hook in
        // ten changes something.
        if (Random::Range(0, 10) != 0) return;
        auto all = GameObject::FindObjectsOfType<Collider2D>();
        if (all.empty()) return;
        // Drawn from all colliders found, so the victim may be either party to the contact being
        // delivered or a bystander with contacts of its own.
        Collider2D* victim = all[static_cast<size_t>(Random::Range(0, static_cast<int>(all.size())))];
        GameObject& o = victim->gameObject();
        switch (Random::Range(0, 7)) {
            case 0:
                victim->SetEnabled(!victim->enabled());
                break;
            case 1:
                o.SetActive(false);
                break;
            case 2:
                victim->SetTrigger(!victim->isTrigger());
                break;
            case 3:
                // Moves the object between two layers, which makes the engine judge its existing
                // pairs again.
                o.layer = o.layer == 0 ? 1 : 0;
                break;
            case 4:
                GameObject::Destroy(&o);
                break;
            case 5: {
                GameObject* n = SceneManager::CreateObject("New");
                // The range lies within the grid of starting shapes, so a newcomer is likely to
                // land on something and open contacts during the run.
                n->transform().SetPosition({Random::Range(-2.0f, 2.0f), Random::Range(-2.0f, 2.0f), 0});
                n->AddComponent<Rigidbody2D>()->gravityScale = 0;
                n->AddComponent<CircleCollider2D>()->radius = 0.4f;
                // The newcomer takes part as well: it tracks its own contacts and can cause
                // further changes.
                n->AddComponent<Chaos>();
                break;
            }
            // Reached by 6 only. The shape stays but loses its body; a victim whose object has
            // none is left as it is.
            default:
                if (auto* rb = o.GetComponent<Rigidbody2D>()) GameObject::Destroy(rb);
                break;
        }
    }
};
CLAIMDESK_COMPONENT(Chaos);
}  // namespace

// Handlers that switch, destroy, create and re-layer colliders while contacts are delivered never
// leave a pair entered twice, exited without an enter, or staying outside its enter and exit.
TEST_F(Physics, ContactBookkeepingSurvivesHandlersThatBreakTheWorld) {
    for (uint32_t seed : {42u, 7u, 1234u, 99u, 5u}) {
        SCOPED_TRACE(seed);
        // A fixed seed per pass fixes the random numbers drawn, and the trace above names the seed
        // of a failing pass.
        Harness h(640, 360, false, seed);
        Physics2D::gravity = {0, 0};
        std::string objects;
        for (int i = 0; i < 24; ++i) {
            // Lays out 6 columns and 4 rows one unit apart, from (-2.5, -1.5) to (2.5, 1.5). The
            // shapes are 1.4 across, so neighbours overlap from the start. Every third object has
            // no body; odd ones are solid boxes and even ones trigger circles, which mixes both
            // kinds of contact.
            float x = -2.5f + (i % 6), y = -1.5f + static_cast<float>(i / 6);
            objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) +
                       R"(", "position": [)" + std::to_string(x) + "," + std::to_string(y) +
                       R"(, 0], "components": [)" +
                       (i % 3 ? R"({"type": "Rigidbody2D", "gravityScale": 0}, )" : "") +
                       (i % 2 ? R"({"type": "BoxCollider2D", "size": [1.4, 1.4]})"
                              : R"({"type": "CircleCollider2D", "radius": 0.7, "isTrigger": true})") +
                       R"(, {"type": "Chaos"}]})";
        }
        // Emptied before the scene loads, so entries from the previous seed cannot count towards
        // this one.
        g_open.clear();
        g_misordered = 0;
        h.LoadScene(R"({"name": "T", "objects": [)" + objects + "]}");
        for (Rigidbody2D* rb : GameObject::FindObjectsOfType<Rigidbody2D>())
            rb->SetVelocity({Random::Range(-2.0f, 2.0f), Random::Range(-2.0f, 2.0f)});
        h.StepSeconds(4);
        EXPECT_EQ(g_misordered, 0);
        // Closed contacts stay in the map with the value 0, so the size covers pairs that met at
        // any time, except those recorded by objects since destroyed. It guards against a run that
        // passes because nothing touched.
        EXPECT_GT(g_open.size(), 20u) << "the scene should have had plenty of contacts";
        // Switching every collider off closes every open contact, on both sides.
        for (Collider2D* c : GameObject::FindObjectsOfType<Collider2D>(true)) c->SetEnabled(false);
        for (auto& [key, open] : g_open) EXPECT_EQ(open, 0) << key;
        EXPECT_EQ(g_misordered, 0);
    }
}

namespace {
// Notes where its object is while the frame is drawn.
class DrawProbe : public Renderer2D {
  public:
    static void Describe(Fields<DrawProbe>& f) { f.Base<Renderer2D>(); }
    // Gains one entry per Draw call, so neighbouring entries are the positions seen in consecutive
    // drawn frames.
    std::vector<float> drawnX;
    void Draw(const Camera&) override { drawnX.push_back(transform().position().x); }
};
CLAIMDESK_COMPONENT(DrawProbe);
}  // namespace

// 50 steps a second drawn 60 times a second: an interpolating body moves the same distance every
// drawn frame, and the transform holds the stepped pose outside drawing.
TEST_F(Physics, InterpolatedBodiesMoveSmoothlyWhenDrawn) {
    Harness h(640, 360, /*render*/ true);
    Physics2D::gravity = {0, 0};
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Puck", "components": [{"type": "Rigidbody2D", "interpolate": true}, {"type": "CircleCollider2D"},
                                      {"type": "DrawProbe"}]},
      {"name": "Plain", "position": [0, 2, 0], "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D"},
                                                              {"type": "DrawProbe"}]}
    ]})");
    for (const char* name : {"Puck", "Plain"}) h.Find(name)->GetComponent<Rigidbody2D>()->SetVelocity({3, 0});
    // Warm-up frames: their samples are thrown away below, so only steady motion is measured.
    h.Step(10);
    auto* smooth = h.Find("Puck")->GetComponent<DrawProbe>();
    auto* plain = h.Find("Plain")->GetComponent<DrawProbe>();
    smooth->drawnX.clear();
    plain->drawnX.clear();
    // Twelve frames last 0.2 s and hold about ten physics steps, so some frames pass without a
    // step. The plain body stands still in those, while the interpolated one must still advance.
    h.Step(12);
    int plainStill = 0;
    for (size_t i = 1; i < smooth->drawnX.size(); ++i) {
        // An even share of the speed per frame is 3 / 60 = 0.05. Without interpolation the
        // differences would be 0.06 for a frame with a step and 0 for one without, both outside
        // the tolerance.
        EXPECT_NEAR(smooth->drawnX[i] - smooth->drawnX[i - 1], 3.0f / 60, 2e-3f) << i;
        // Exact equality is intended: with no step in between, nothing moves the plain body, so
        // both samples are the same value.
        plainStill += plain->drawnX[i] == plain->drawnX[i - 1] ? 1 : 0;
    }
    EXPECT_GT(plainStill, 0) << "without interpolation some frames show no motion";
    // The drawn pose must be gone once the frame ends; otherwise game code reading the transform
    // would see a position the body does not have.
    EXPECT_NEAR(h.Find("Puck")->transform().position().x,
                h.Find("Puck")->GetComponent<Rigidbody2D>()->position().x, 1e-5);
}
