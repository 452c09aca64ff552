// The publisher's host calls: silent on a desktop, and the reward box holding back the action it
// guards until the host reports the box closed. A recording host stands in for the real one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Host.h"
#include "game/publisher/Publisher.h"

using namespace game;

namespace {

// Runs each test with the given host (or none) and puts the previous one back; a box left open is
// closed while the fixture, which the actions capture, is still alive.
class PublisherCalls : public ::testing::Test {
  protected:
    void Use(std::shared_ptr<engine::HostBackend> backend) {
        previous_ = engine::Host::Install(std::move(backend));
    }
    void TearDown() override {
        Publisher::RewardBoxClosed();
        engine::Host::Install(previous_);
    }
    std::vector<std::string> Methods() const {
        std::vector<std::string> names;
        for (const auto& c : host->calls) names.push_back(c.method);
        return names;
    }
    std::function<void()> Count(int& runs) {
        return [&runs] { ++runs; };
    }

    std::shared_ptr<engine::RecordingHost> host = std::make_shared<engine::RecordingHost>();
    std::shared_ptr<engine::HostBackend> previous_;
    int first = 0, second = 0;
};

}  // namespace

// A desktop has no host: ads and the start report go nowhere, and the gated action runs at once,
// exactly once, so the box's later close has nothing left to run.
TEST_F(PublisherCalls, WithoutAHostTheGatedActionRunsAtOnce) {
    Use(nullptr);
    Publisher::ShowCustomAd();
    Publisher::StartGame();
    Publisher::BaoXiangFunAPK(Count(first));
    EXPECT_EQ(first, 1);
    Publisher::RewardBoxClosed();
    EXPECT_EQ(first, 1);
    Publisher::BaoXiangFunAPK(nullptr);  // no action is not a crash
}

// Each call is one named host call with no arguments.
TEST_F(PublisherCalls, EachCallReachesTheHostByNameWithNoArguments) {
    Use(host);
    Publisher::ShowCustomAd();
    Publisher::StartGame();
    Publisher::BaoXiangFunAPK(Count(first));
    EXPECT_EQ(Methods(), (std::vector<std::string>{"ShowCustomAd", "StartGame", "BaoXiangFunAPK"}));
    for (const auto& c : host->calls) EXPECT_TRUE(c.args.empty()) << c.method;
}

// With a host the action waits for the box: a close before any request runs nothing, the close after
// it runs the action once, and a second close does not run it again.
TEST_F(PublisherCalls, TheActionWaitsForTheBoxAndRunsOnce) {
    Use(host);
    Publisher::RewardBoxClosed();
    Publisher::BaoXiangFunAPK(Count(first));
    EXPECT_EQ(first, 0) << "the box is still open";
    Publisher::RewardBoxClosed();
    EXPECT_EQ(first, 1);
    Publisher::RewardBoxClosed();
    EXPECT_EQ(first, 1);
}

// Asking twice while the box is open runs one action, not both, when it closes.
TEST_F(PublisherCalls, ASecondRequestWhileTheBoxIsOpenRunsOneAction) {
    Use(host);
    Publisher::BaoXiangFunAPK(Count(first));
    Publisher::BaoXiangFunAPK(Count(second));
    Publisher::RewardBoxClosed();
    EXPECT_EQ(first + second, 1);
    EXPECT_EQ(Methods(), (std::vector<std::string>{"BaoXiangFunAPK", "BaoXiangFunAPK"}));
}

// An action that opens the next box leaves that box's action waiting for its own close.
TEST_F(PublisherCalls, AnActionThatOpensTheNextBoxWaitsForThatBoxToClose) {
    Use(host);
    Publisher::BaoXiangFunAPK([this] {
        ++first;
        Publisher::BaoXiangFunAPK(Count(second));
    });
    Publisher::RewardBoxClosed();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "the second box is still open";
    Publisher::RewardBoxClosed();
    EXPECT_EQ(second, 1);
}
