// The host's switch over the publisher's screens and the label whose text the host supplies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/UI.h"
#include "game/publisher/OvtraEventByAnd.h"
#include "game/publisher/OvtraEventByAndMgr.h"
#include "support/PublisherFixture.h"

using namespace game;

namespace {

class Tally : public engine::Behaviour {
  public:
    int hits = 0;
    void Hit() { ++hits; }
    static void Describe(engine::Fields<Tally>& f) { f.Method("Hit", &Tally::Hit); }
};
CLAIMDESK_COMPONENT(Tally);

const char* kSwitched = R"({"objects": [
  {"name": "Probe", "components": [{"type": "Tally"}]},
  {"name": "Ad Button", "components": [{"type": "OvtraEventByAnd", "isClose": true,
                                        "ue": [{"target": "Probe", "method": "Hit"}]}]},
  {"name": "Shop Sign", "components": [{"type": "OvtraEventByAnd",
                                        "ue": [{"target": "Probe", "method": "Hit"}]}]},
  {"name": "Mail", "components": [{"type": "Text", "text": "authored"}, {"type": "GameName"}]}
]})";

class EventSwitch : public testing_support::PublisherTest {
  protected:
    void Load(const char* ovtra, const char* name) {
        host->answers["SetOvtraEvent"] = ovtra;
        host->answers["SetGameName"] = name;
        h->LoadScene(kSwitched);
        Answer();
    }
    int Hits() const { return h->Find("Probe")->GetComponent<Tally>()->hits; }
    engine::GameObject* Obj(const char* name) const {
        for (engine::GameObject* o : engine::SceneManager::Objects())
            if (o->name == name) return o;
        return nullptr;
    }
};

}  // namespace

// Each switchable object asks the manager to ask the host, with the manager's own name to answer to.
TEST_F(EventSwitch, EnablingASwitchableObjectAsksTheHost) {
    engine::LogCapture log;
    Load("0", "0");
    ASSERT_GE(host->Count("SetOvtraEvent"), 2);
    for (const auto& c : host->calls) {
        if (c.method != "SetOvtraEvent") continue;
        EXPECT_EQ(c.args, (std::vector<std::string>{"OvtraEventByAndMgr", "ovtraSetOvtraEvent", "-1"}));
    }
    EXPECT_TRUE(log.Contains("OvtraEventByAndMgr刷新"));
    EXPECT_TRUE(OvtraEventByAndMgr::Ins()->FirstEnable);
}

// "-1" runs the events of every switchable object shown (each time it is answered) and hides the
// closing ones;
// any other answer runs nothing and shuts the gate again.
TEST_F(EventSwitch, OnlyMinusOneRunsTheEventsAndOpensTheGate) {
    Load("-1", "0");
    const int answers = host->Count("SetOvtraEvent");
    // The closing one runs once and is hidden by then; the other runs on every answer.
    EXPECT_EQ(Hits(), 1 + answers);
    EXPECT_FALSE(Obj("Ad Button")->activeSelf());
    EXPECT_TRUE(Obj("Shop Sign")->activeSelf());
    EXPECT_TRUE(OvtraEventByAndMgr::Ins()->isOk);
    for (const char* other : {"0", "1", "", "-1 "}) {
        engine::Host::SendMessage("OvtraEventByAndMgr", "ovtraSetOvtraEvent", other);
        Answer();
        EXPECT_FALSE(OvtraEventByAndMgr::Ins()->isOk) << '"' << other << '"';
        EXPECT_EQ(Hits(), 1 + answers) << '"' << other << '"';
    }
}

// The label: "-1" hides it (and says so in the log), anything else is its text.
TEST_F(EventSwitch, TheGameNameLabelShowsTheHostsTextOrHides) {
    engine::LogCapture log;
    Load("0", "-1");
    ASSERT_EQ(host->Count("SetGameName"), 1);
    for (const auto& c : host->calls) {
        if (c.method != "SetGameName") continue;
        EXPECT_EQ(c.args, (std::vector<std::string>{"Mail", "setEmail", "-1"}));
    }
    EXPECT_FALSE(Obj("Mail")->activeSelf());
    EXPECT_TRUE(log.Contains("隐藏Mail"));
    TearDown();
    SetUp();
    Load("0", "support@claimdesk.example");
    EXPECT_TRUE(Obj("Mail")->activeSelf());
    EXPECT_EQ(Obj("Mail")->GetComponent<engine::Text>()->text, "support@claimdesk.example");
}

// Without a host nothing answers: the gate stays shut and the label keeps its authored text.
TEST_F(EventSwitch, WithoutAHostNothingChanges) {
    engine::Host::Install(nullptr);
    Load("-1", "-1");
    EXPECT_EQ(Hits(), 0);
    EXPECT_FALSE(OvtraEventByAndMgr::Ins()->isOk);
    EXPECT_EQ(Obj("Mail")->GetComponent<engine::Text>()->text, "authored");
    EXPECT_TRUE(Obj("Mail")->activeSelf());
}
