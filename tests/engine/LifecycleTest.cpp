/*
 * Runs small JSON scenes frame by frame and checks the exact order in which the engine calls
 * behaviour hooks. The components append lines to one shared log from their hooks, and a test
 * drains it with Take, so each expectation covers only what happened since the previous one.
 * Fields named in Describe let the scene text give a component its id and switch on its spawning
 * or self-destruction. The last test compares copies made at run time with an object loaded from
 * the scene.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// Global because the engine creates and frees the components; the log outlives them, so hooks
// called during teardown can still write to it.
std::vector<std::string> g_log;

// Records every hook as "<name>.<Hook>".
class Recorder : public Behaviour {
  public:
    std::string id = "r";
    bool spawnOnFirstUpdate = false;
    bool destroySelfOnUpdate = false;
    static void Describe(Fields<Recorder>& f) {
        f.Field("id", &Recorder::id)
            .Field("spawnOnFirstUpdate", &Recorder::spawnOnFirstUpdate)
            .Field("destroySelfOnUpdate", &Recorder::destroySelfOnUpdate);
    }
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void Update() override {
        g_log.push_back(id + ".Update");
        if (spawnOnFirstUpdate) {
            // Cleared first so the spawn happens once; otherwise each later frame would add
            // another object.
            spawnOnFirstUpdate = false;
            GameObject* o = SceneManager::CreateObject("spawned");
            // Awake and OnEnable run inside AddComponent, so they still log "r"; only later hooks
            // log "late".
            o->AddComponent<Recorder>()->id = "late";
        }
        // The object is still alive when this returns; its OnDisable and OnDestroy come at the end
        // of the frame.
        if (destroySelfOnUpdate) GameObject::Destroy(&gameObject());
    }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};
CLAIMDESK_COMPONENT(Recorder);

// Notes, when it wakes, what a template copy looks like: its own field, a sibling component's field,
// a child and its place.
class WakeWitness : public Behaviour {
  public:
    int Number = 0;
    static void Describe(Fields<WakeWitness>& f) { f.Field("Number", &WakeWitness::Number); }
    void Awake() override {
        // In the test data the Recorder is listed after this component, so reading its id here
        // shows that the whole object was built before its first Awake.
        const Recorder* sibling = GetComponent<Recorder>();
        const GameObject* child = gameObject().FindChild("Child");
        Vec3 p = transform().position();
        g_log.push_back("Number=" + std::to_string(Number) + " sibling=" + (sibling ? sibling->id : "none") +
                        " child=" + (child ? "yes" : "no") + " x=" + std::to_string(static_cast<int>(p.x)));
    }
};
CLAIMDESK_COMPONENT(WakeWitness);

// Hands over the log and leaves it empty, so the next call sees only newer hooks.
std::vector<std::string> Take() {
    return std::exchange(g_log, {});
}

const char* kTwoObjects = R"({"name": "T", "objects": [
  {"name": "A", "components": [{"type": "Recorder", "id": "a"}]},
  {"name": "B", "components": [{"type": "Recorder", "id": "b", "spawnOnFirstUpdate": true}]}
]})";

// Each test starts with an empty log (the previous harness logs its teardown).
class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override { g_log.clear(); }
};

}  // namespace

TEST_F(Lifecycle, SceneObjectsWakeThenStartBeforeFirstUpdate) {
    Harness h;
    h.LoadScene(kTwoObjects);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    h.Step();
    // b adds a component during its Update: it wakes at once (before the caller can set its fields),
    // starts next frame, and is not updated this frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "r.Awake",
                                                "r.OnEnable"}));
    // The late Start comes before every Update of the frame, and its Update comes last because its
    // object was created last.
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.Start", "a.Update", "b.Update", "late.Update"}));
}

TEST_F(Lifecycle, DestroyMidFrameTakesEffectAtEndOfFrame) {
    Harness h;
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "A", "components": [{"type": "Recorder", "id": "a", "destroySelfOnUpdate": true}],
       "children": [{"name": "Child", "components": [{"type": "Recorder", "id": "c"}]}]},
      {"name": "B", "components": [{"type": "Recorder", "id": "b"}]}]})");
    // Nothing was taken after loading, so the log holds the wake hooks and this frame together.
    h.Step();
    auto log = Take();
    // a destroys itself in Update: its child is not updated after that, b still is; both go at the end.
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "c.Awake", "c.OnEnable", "b.Awake",
                                        "b.OnEnable", "a.Start", "c.Start", "b.Start", "a.Update", "b.Update",
                                        "c.OnDisable", "c.OnDestroy", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(h.Find("A"), nullptr);
    EXPECT_NE(h.Find("B"), nullptr);
}

TEST_F(Lifecycle, SetActiveAndEnabledDriveEnableHooks) {
    Harness h;
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "P", "active": false, "children": [{"name": "C", "components": [{"type": "Recorder", "id": "c"}]}]}]})");
    EXPECT_TRUE(Take().empty()) << "inactive objects do not wake";
    GameObject* p = SceneManager::Roots()[0];
    p->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    auto* rec = p->FindChild("C")->GetComponent<Recorder>();
    // Disabled before its first frame, so Start is still owed; it runs once the behaviour is
    // enabled again, while Awake is not repeated.
    rec->SetEnabled(false);
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}))
        << "a disabled behaviour neither starts nor updates";
    rec->SetEnabled(true);
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable", "c.Start", "c.Update"}));
    // No Step follows before the check: OnDisable runs inside SetActive.
    p->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(Lifecycle, DelayedDestroyRunsOnGameTime) {
    Harness h;
    h.LoadScene(
        R"({"name": "T", "objects": [{"name": "A", "components": [{"type": "Recorder", "id": "a"}]}]})");
    GameObject::Destroy(h.Find("A"), 0.5f);
    Time::timeScale = 0;
    // At normal speed 120 frames would be far more than the delay, so surviving them shows that
    // none of it was counted.
    h.Step(120);
    EXPECT_NE(h.Find("A"), nullptr) << "time scale 0 freezes delayed destroys";
    Time::timeScale = 1;
    // The 0.5 s delay takes 30 frames of 1/60 s: after 29 the object remains, and the 30th removes
    // it.
    h.Step(29);
    EXPECT_NE(h.Find("A"), nullptr);
    h.Step(1);
    EXPECT_EQ(h.Find("A"), nullptr);
}

TEST_F(Lifecycle, RefTurnsNullAfterDestroy) {
    Harness h;
    h.LoadScene(R"({"name": "T", "objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})");
    Ref<GameObject> ref = h.Find("A");
    Ref<Recorder> comp = ref->GetComponent<Recorder>();
    GameObject::Destroy(ref.get());
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
}

// A copy from a template wakes as a scene-loaded object does: its fields, its later components and its
// children are in place, and so is the position it was asked for.
TEST_F(Lifecycle, TemplateCopiesWakeWithTheirAuthoredFieldsAndPlace) {
    Harness h;
    h.WriteTemplate("Witness", R"({"name": "W", "components": [{"type": "WakeWitness", "Number": 7},
                                   {"type": "Recorder", "id": "authored"}], "children": [{"name": "Child"}]})");
    // Parent sits at x 100 to tell world from local positions: a copy under it asked for x 6 must
    // log 6, not 106.
    h.LoadScene(R"({"name": "T", "objects": [{"name": "Parent", "position": [100, 0, 0]},
      {"name": "Loaded", "position": [3, 0, 0], "components": [{"type": "WakeWitness", "Number": 7},
        {"type": "Recorder", "id": "authored"}], "children": [{"name": "Child"}]}]})");
    const std::string seen = "Number=7 sibling=authored child=yes x=";
    // The Loaded object's witness logs first, since Parent has no components; taking the log also
    // clears it for the copies.
    ASSERT_EQ(Take().front(), seen + "3") << "the scene loader's order, for comparison";

    struct Way {
        const char* name;
        std::function<GameObject*()> make;
        int x;
    };
    Transform* parent = &h.Find("Parent")->transform();
    const Way ways[] = {
        {"template by name", [] { return GameObject::Instantiate("Witness", Vec3(5, 0, 0)); }, 5},
        {"template under a parent",
         [&] { return GameObject::Instantiate("Witness", Vec3(6, 0, 0), 0, parent); }, 6},
        {"prefab", [] { return Prefab::Find("Witness")->Instantiate(Vec3(8, 0, 0)); }, 8},
        {"copy of a live object", [&] { return GameObject::Instantiate(h.Find("Loaded"), Vec3(9, 0, 0)); },
         9},
    };
    for (const Way& w : ways) {
        Take();
        GameObject* o = w.make();
        ASSERT_NE(o, nullptr) << w.name;
        auto log = Take();
        // front() on an empty log is undefined, so the test stops here instead.
        ASSERT_FALSE(log.empty()) << w.name;
        EXPECT_EQ(log.front(), seen + std::to_string(w.x)) << w.name;
        EXPECT_EQ(log.at(1), "authored.Awake") << w.name;
    }
}
