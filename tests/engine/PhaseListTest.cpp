// The scene keeps a cached active-in-hierarchy flag and per-phase behaviour lists instead of
// walking the scene each phase. These tests check that what they hold always matches what a fresh
// walk of the objects would give.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

std::vector<std::string> g_calls;

class Counted : public Behaviour {
  public:
    std::string id = "x";
    int updates = 0;
    static void Describe(Fields<Counted>& f) { f.Field("id", &Counted::id); }
    void Update() override {
        ++updates;
        g_calls.push_back(id);
    }
};
CLAIMDESK_COMPONENT(Counted);

// Hooks declared out of sight of the registry's check must still be called.
class PrivateHook : public Behaviour {
  public:
    int updates = 0, lates = 0;
    static void Describe(Fields<PrivateHook>&) {}

  private:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};
CLAIMDESK_COMPONENT(PrivateHook);

class HookBase : public Behaviour {
  public:
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};
class InheritedHook : public HookBase {
  public:
    static void Describe(Fields<InheritedHook>&) {}
};
CLAIMDESK_COMPONENT(InheritedHook);

// Not registered at all: added from code only.
class Unregistered : public Behaviour {
  public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Schedules calls on other behaviours from inside its own scheduled call.
class Scheduler : public Behaviour {
  public:
    std::string id = "s";
    Scheduler* other = nullptr;
    std::string loadScene;
    static void Describe(Fields<Scheduler>& f) { f.Field("id", &Scheduler::id); }
    void Fire() {
        g_calls.push_back(id + ".Fire");
        if (other) other->Invoke(&Scheduler::Fire, 0);
        if (!loadScene.empty()) SceneManager::LoadNow(loadScene);
    }
};
CLAIMDESK_COMPONENT(Scheduler);

bool WalkActive(const GameObject* o) {
    for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (!o->activeSelf()) return false;
    return true;
}

class PhaseList : public ::testing::Test {
  protected:
    void SetUp() override { g_calls.clear(); }
};

}  // namespace

// Random activations and re-parentings of a small forest: the cached flag must equal the walk after
// every step, and exactly the active counters must be updated.
TEST_F(PhaseList, ActiveFlagFollowsEveryActivationAndReparenting) {
    Harness h;
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "A", "children": [{"name": "A1", "active": false, "children": [{"name": "A11"}]}, {"name": "A2"}]},
      {"name": "B", "active": false, "children": [{"name": "B1"}]},
      {"name": "C"}]})");
    std::vector<GameObject*> all = SceneManager::Objects();  // inactive ones too
    ASSERT_EQ(all.size(), 7u);
    for (GameObject* o : all) o->AddComponent<Counted>();

    Random::Seed(5);
    for (int step = 0; step < 400; ++step) {
        GameObject* o = all[static_cast<size_t>(Random::Range(0, static_cast<int>(all.size())))];
        switch (Random::Range(0, 3)) {
            case 0:
                o->SetActive(!o->activeSelf());
                break;
            case 1: {
                GameObject* p = all[static_cast<size_t>(Random::Range(0, static_cast<int>(all.size())))];
                if (!p->transform().IsChildOf(&o->transform())) o->transform().SetParent(&p->transform());
                break;
            }
            default:
                o->transform().SetParent(nullptr);
                break;
        }
        for (GameObject* g : all)
            ASSERT_EQ(g->activeInHierarchy(), WalkActive(g)) << g->Path() << " at step " << step;
        if (step % 20 == 0) {
            std::vector<int> before;
            for (GameObject* g : all) before.push_back(g->GetComponent<Counted>()->updates);
            h.Step();
            for (size_t i = 0; i < all.size(); ++i) {
                // A counter activated this frame starts first, so one update either way.
                int expect = WalkActive(all[i]) ? 1 : 0;
                EXPECT_EQ(all[i]->GetComponent<Counted>()->updates - before[i], expect) << all[i]->Path();
            }
        }
    }
}

// Updates run by object creation, then by attach order, however late a component was added.
TEST_F(PhaseList, UpdatesFollowObjectCreationThenAttachOrder) {
    Harness h;
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "First", "components": [{"type": "Counted", "id": "first.a"}]},
      {"name": "Second", "components": [{"type": "Counted", "id": "second.a"}]}]})");
    h.Step();
    h.Find("Second")->AddComponent<Counted>()->id = "second.b";
    h.Find("First")->AddComponent<Counted>()->id = "first.b";
    GameObject* third = SceneManager::CreateObject("Third");
    third->AddComponent<Counted>()->id = "third.a";
    h.Step();  // the new ones start
    g_calls.clear();
    h.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first.a", "first.b", "second.a", "second.b", "third.a"}));

    // A removed component leaves no gap in the order and is never called again.
    GameObject::Destroy(h.Find("First")->GetComponents<Counted>()[0]);
    h.Step();
    g_calls.clear();
    h.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first.b", "second.a", "second.b", "third.a"}));
}

TEST_F(PhaseList, HooksHiddenFromTheRegistryStillRun) {
    Harness h;
    h.LoadScene(R"({"name": "T", "objects": [{"name": "O", "components": [
      {"type": "PrivateHook"}, {"type": "InheritedHook"}]}]})");
    GameObject* o = h.Find("O");
    auto* loose = o->AddComponent<Unregistered>();
    h.Step(60);
    EXPECT_EQ(o->GetComponent<PrivateHook>()->updates, 60);
    EXPECT_EQ(o->GetComponent<PrivateHook>()->lates, 60);
    EXPECT_EQ(o->GetComponent<HookBase>()->fixed, std::lround(Time::fixedTime / Time::fixedDeltaTime));
    EXPECT_GT(o->GetComponent<HookBase>()->fixed, 0);
    EXPECT_EQ(loose->updates, 60);
}

// A call scheduled from inside the invoke phase on a behaviour the phase has not reached yet fires
// in the same phase; one on a behaviour already passed waits for the next frame.
TEST_F(PhaseList, InvokesScheduledDuringThePhase) {
    Harness h;
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "A", "components": [{"type": "Scheduler", "id": "a"}]},
      {"name": "B", "components": [{"type": "Scheduler", "id": "b"}]}]})");
    auto* a = h.Find("A")->GetComponent<Scheduler>();
    auto* b = h.Find("B")->GetComponent<Scheduler>();
    a->other = b;
    a->Invoke(&Scheduler::Fire, 0);
    h.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Fire", "b.Fire"}));

    g_calls.clear();
    a->other = nullptr;
    b->other = a;
    b->Invoke(&Scheduler::Fire, 0);
    h.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Fire"}));
    h.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Fire", "a.Fire"}));
    EXPECT_FALSE(a->IsInvoking());
    EXPECT_FALSE(b->IsInvoking());
}

// A scheduled call that loads another scene frees its own behaviour mid-phase.
TEST_F(PhaseList, InvokeThatLoadsASceneFreesItsCaller) {
    Harness h;
    h.WriteScene(
        "Next",
        R"({"name": "Next", "objects": [{"name": "N", "components": [{"type": "Counted", "id": "n"}]}]})");
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "A", "components": [{"type": "Scheduler", "id": "a"}]},
      {"name": "B", "components": [{"type": "Scheduler", "id": "b"}]}]})");
    auto* a = h.Find("A")->GetComponent<Scheduler>();
    a->loadScene = "Next";
    a->InvokeRepeating(&Scheduler::Fire, 0, 0.01f);
    h.Find("B")->GetComponent<Scheduler>()->Invoke(&Scheduler::Fire, 0);
    h.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Fire"})) << "b was freed before its turn";
    EXPECT_EQ(h.Find("A"), nullptr);
    h.Step(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Fire", "n", "n"}));
}
