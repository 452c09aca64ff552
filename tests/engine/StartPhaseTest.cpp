// The start phase skips its list while nothing became active, enabled or awake. A behaviour made
// ready by any of those, at any moment of a frame (even by another behaviour's Start), must still
// start before its first Update, after many idle frames as much as at once.
#include <gtest/gtest.h>

#include "engine/Registry.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

std::vector<std::string> g_log;

// A root object by name, active or not (Find sees only active ones).
GameObject* Root(const std::string& name) {
    for (GameObject* o : SceneManager::Roots())
        if (o->name == name) return o;
    return nullptr;
}

class Starter : public Behaviour {
  public:
    std::string id = "s";
    std::string activateOnStart;  // name of a root object to switch on from Start
    std::string enableOnStart;    // name of a root object whose Starter to enable from Start
    static void Describe(Fields<Starter>& f) {
        f.Field("id", &Starter::id)
            .Field("activateOnStart", &Starter::activateOnStart)
            .Field("enableOnStart", &Starter::enableOnStart);
    }
    void Start() override {
        g_log.push_back(id + ".Start");
        if (!activateOnStart.empty()) Root(activateOnStart)->SetActive(true);
        if (!enableOnStart.empty()) Root(enableOnStart)->GetComponent<Starter>()->SetEnabled(true);
    }
    void Update() override { g_log.push_back(id + ".Update"); }
};
CLAIMDESK_COMPONENT(Starter);

std::vector<std::string> Take() {
    return std::exchange(g_log, {});
}

class StartPhase : public ::testing::Test {
  protected:
    void SetUp() override { g_log.clear(); }
};

}  // namespace

TEST_F(StartPhase, ObjectsMadeReadyByAnEarlierStartStartTheSameFrame) {
    Harness h;
    // A and B come first in the list and are not ready; C's Start readies both after the pass has
    // gone by them.
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "A", "active": false, "components": [{"type": "Starter", "id": "a"}]},
      {"name": "B", "components": [{"type": "Starter", "id": "b"}]},
      {"name": "C", "components": [{"type": "Starter", "id": "c", "activateOnStart": "A", "enableOnStart": "B"}]}]})");
    h.Find("B")->GetComponent<Starter>()->SetEnabled(false);
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Start", "a.Start", "b.Start", "a.Update", "b.Update",
                                                "c.Update"}));
}

TEST_F(StartPhase, ReadiedAfterIdleFramesStartsBeforeItsFirstUpdate) {
    Harness h;
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "P", "active": false, "children": [{"name": "Child", "components": [{"type": "Starter", "id": "child"}]}]},
      {"name": "D", "components": [{"type": "Starter", "id": "d"}]}]})");
    h.Find("D")->GetComponent<Starter>()->SetEnabled(false);
    h.Step(30);
    EXPECT_TRUE(Take().empty());
    // Switched on through its parent, between frames.
    Root("P")->SetActive(true);
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.Start", "child.Update"}));
    h.Step(30);
    Take();
    h.Find("D")->GetComponent<Starter>()->SetEnabled(true);
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"d.Start", "child.Update", "d.Update"}));
    // Added to a live object after idle frames.
    h.Step(5);
    Take();
    h.Find("D")->AddComponent<Starter>()->id = "added";
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"added.Start", "child.Update", "d.Update", "added.Update"}));
}
