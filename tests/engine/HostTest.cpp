// The host bridge: named calls out, answers back as messages to named objects on the main thread,
// and the desktop's host that answers like a host with no ads.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Host.h"
#include "engine/Registry.h"
#include "support/Harness.h"

using testing_support::Harness;

namespace {

// Remembers what reached it by message.
class Inbox : public engine::Behaviour {
  public:
    std::vector<std::string> got;
    void Take(const std::string& v) { got.push_back(v); }
    void Reward(const std::string& v) { got.push_back("reward" + v); }
    static void Describe(engine::Fields<Inbox>& f) {
        f.Method("Take", &Inbox::Take).Method("RVCallBack", &Inbox::Reward);
    }
};
CLAIMDESK_COMPONENT(Inbox);

class HostBridge : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = engine::Host::Install(nullptr);
        h.LoadScene(R"({"objects": [{"name": "Box", "components": [{"type": "Inbox"}]},
                                    {"name": "ADSS", "components": [{"type": "Inbox"}]},
                                    {"name": "Off", "active": false, "components": [{"type": "Inbox"}]}]})");
        h.Step();
    }
    void TearDown() override {
        engine::Host::Install(previous_);
        engine::Host::DropMessages();
    }
    // Inactive objects included.
    static std::vector<std::string>& Got(const std::string& name) {
        for (engine::GameObject* o : engine::SceneManager::Objects())
            if (o->name == name) return o->GetComponent<Inbox>()->got;
        throw std::runtime_error("no object " + name);
    }
    Harness h;

  private:
    std::shared_ptr<engine::HostBackend> previous_;
};

}  // namespace

// Without a host a call goes nowhere and says so; the log stays on.
TEST_F(HostBridge, WithoutAHostCallsAreIgnored) {
    EXPECT_FALSE(engine::Host::Call("SetOvtraEvent", {"Box", "Take", "-1"}));
    EXPECT_FALSE(engine::Host::SilencesLog());
    h.Step();
    EXPECT_TRUE(Got("Box").empty());
}

// An answer waits for the next frame, reaches only an active object of that name, and one for an
// object that is not there is dropped without harm; answers from another thread arrive the same way.
TEST_F(HostBridge, AnswersArriveAtTheNextFrameOnTheMainThread) {
    engine::Host::SendMessage("Box", "Take", "a");
    engine::Host::SendMessage("Off", "Take", "hidden");
    engine::Host::SendMessage("Nobody", "Take", "lost");
    EXPECT_TRUE(Got("Box").empty()) << "not inside the call";
    std::thread([] { engine::Host::SendMessage("Box", "Take", "b"); }).join();
    h.Step();
    EXPECT_EQ(Got("Box"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(Got("Off").empty());
    h.Step();
    EXPECT_EQ(Got("Box").size(), 2u) << "each answer once";
}

// The desktop answers "-1" to every call that names an object and a callback, and nothing to an ad.
TEST_F(HostBridge, TheDesktopAnswersLikeAHostWithNoAds) {
    auto desk = std::make_shared<engine::DesktopHost>();
    engine::Host::Install(desk);
    EXPECT_FALSE(engine::Host::SilencesLog()) << "a desktop keeps its log";
    for (const char* method : {"SetOvtraEvent", "SetGameName"})
        EXPECT_TRUE(engine::Host::Call(method, {"Box", "Take", "-1"}));
    for (const char* ad : {"ShowAD_YS", "ShowAD_JL", "ShowJLVideo", "ShowYSAndBander", "ShowAD_Panel",
                           "StartGame", "GameExit", "CleanPackageData"})
        engine::Host::Call(ad);
    h.Step();
    EXPECT_EQ(Got("Box"), (std::vector<std::string>{"-1", "-1"}));
    EXPECT_TRUE(Got("ADSS").empty()) << "no video, so no reward report";
}

// A scripted answer stands in for a host with ads: it answers that value and reports a video watched.
TEST_F(HostBridge, AScriptedAnswerActsAsAHostWithAds) {
    engine::Host::Install(std::make_shared<engine::DesktopHost>("0"));
    engine::Host::Call("SetOvtraEvent", {"Box", "Take", "-1"});
    engine::Host::Call("ShowAD_JL");
    h.Step();
    EXPECT_EQ(Got("Box"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(Got("ADSS"), (std::vector<std::string>{"reward"}));
}

// The test host records each call whole and answers only the calls it was given an answer for.
TEST_F(HostBridge, TheTestHostRecordsAndAnswersByMethod) {
    auto rec = std::make_shared<engine::RecordingHost>();
    rec->answers["SetGameName"] = "Claim Desk";
    engine::Host::Install(rec);
    engine::Host::Call("SetOvtraEvent", {"Box", "Take", "-1"});
    engine::Host::Call("SetGameName", {"Box", "Take", "-1"});
    engine::Host::Call("SetGameName", {"Box"});  // no callback named: nothing to answer
    h.Step();
    EXPECT_EQ(Got("Box"), (std::vector<std::string>{"Claim Desk"}));
    EXPECT_EQ(rec->Methods(), (std::vector<std::string>{"SetOvtraEvent", "SetGameName", "SetGameName"}));
    EXPECT_EQ(rec->calls[0].args, (std::vector<std::string>{"Box", "Take", "-1"}));
    EXPECT_EQ(rec->Count("SetGameName"), 2);
}
