// The city lookup against a local HTTPS stand-in (ip_lookup_server.py) with certificates made for the
// run: the verdict for each listed city and for near misses, and every way the request can fail
// leaving the verdict as it was. Nothing leaves 127.0.0.1.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "game/publisher/AreaAdMgr.h"
#include "support/Harness.h"

using namespace game;

namespace {

// One server process for the test program: three ports (a good certificate, one for another host
// name, a self-signed one) and a count of the lookups that reached it.
class LocalServer {
  public:
    LocalServer() {
        folder_ = std::filesystem::temp_directory_path() / ("claimdesk-iplookup-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        int toServer[2], fromServer[2];
        if (pipe2(toServer, O_CLOEXEC) != 0 || pipe2(fromServer, O_CLOEXEC) != 0) return;
        const std::string script =
            std::string(CLAIMDESK_SOURCE_DIR) + "/tests/game/publisher/ip_lookup_server.py";
        pid_ = fork();
        if (pid_ == 0) {
            dup2(toServer[0], 0);
            dup2(fromServer[1], 1);
            execlp("python3", "python3", script.c_str(), folder_.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toServer[0]);
        close(fromServer[1]);
        stdin_ = toServer[1];
        stdout_ = fromServer[0];
        std::istringstream line(ReadLine(20000));
        std::string word;
        line >> word >> good >> wrongName >> selfSigned;
        ready_ = word == "ports" && good > 0;
    }
    ~LocalServer() {
        if (stdin_ >= 0) close(stdin_);  // the server stops at the end of its input
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (stdout_ >= 0) close(stdout_);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    bool ready() const { return ready_; }
    std::string CaFile() const { return (folder_ / "ca.pem").string(); }
    std::string Endpoint(int port, const std::string& prefix) const {
        return "https://127.0.0.1:" + std::to_string(port) + prefix;
    }
    // Lookups the server has seen since the last call.
    int TakeHits() {
        int hits = 0;
        for (std::string line; !(line = ReadLine(0)).empty();)
            if (line.rfind("hit ", 0) == 0) ++hits;
        return hits;
    }

    int good = 0, wrongName = 0, selfSigned = 0;

  private:
    // One line of the server's output, waiting at most the given time; empty when none came.
    std::string ReadLine(int timeoutMs) {
        std::string line;
        char c = 0;
        pollfd p{stdout_, POLLIN, 0};
        while (poll(&p, 1, line.empty() ? timeoutMs : 1000) > 0 && read(stdout_, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int stdin_ = -1, stdout_ = -1;
    bool ready_ = false;
};

class IpLookupTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("NO_PROXY", "127.0.0.1", 1);  // a proxy set for the machine must not see these
        server_ = new LocalServer();
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        if (!server_->ready()) GTEST_SKIP() << "needs python3 and openssl for the local HTTPS server";
        server_->TakeHits();
        mgr = AreaAdMgr::Ins();
        mgr->lookupSettings.caFile = server_->CaFile();
        mgr->lookupSettings.connectTimeoutMs = 5000;
        mgr->lookupSettings.totalTimeoutMs = 5000;
        mgr->lookupSettings.maxBytes = 4096;
    }

    // Starts the lookup and steps frames until its answer has been read (real time: the network).
    void LookUp(const std::string& endpoint) {
        mgr->lookupSettings.endpoint = endpoint;
        mgr->RequestAdress();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (mgr->LookupPending() && std::chrono::steady_clock::now() < giveUp) {
            harness.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(mgr->LookupPending());
    }

    static LocalServer* server_;
    testing_support::Harness harness;
    engine::LogCapture log;
    AreaAdMgr* mgr = nullptr;
};
LocalServer* IpLookupTest::server_ = nullptr;

std::string Percent(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

TEST_F(IpLookupTest, OnlyTheListedCitiesWholeAreInTheArea) {
    const struct {
        const char* city;
        bool listed;
    } cases[] = {
        {"深圳市", true}, {"成都市", true},    {"南京市", true},        {"北京市", false},
        {"成都", false},  {"成都市区", false}, {"四川省成都市", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.city);
        mgr->shiJinQu = !c.listed;
        mgr->jinQuPanDuan = false;  // a fresh process each time
        LookUp(server_->Endpoint(server_->good, "/city=" + Percent(c.city)));
        EXPECT_EQ(mgr->shiJinQu, c.listed);
        EXPECT_EQ(server_->TakeHits(), 1);
        EXPECT_FALSE(log.Contains("Failed to get city address")) << log.Joined();
    }
    EXPECT_TRUE(log.Contains("四川省成都市"));  // the city is logged
}

TEST_F(IpLookupTest, EveryFailureLogsItsReasonAndChangesNothing) {
    constexpr long kShort = 300;  // the slow answer comes after 3 s
    const struct {
        const char* what;
        int LocalServer::*port;
        const char* prefix;
        const char* reason;
        long totalTimeoutMs = 5000;
    } cases[] = {
        {"a certificate no trusted authority signed", &LocalServer::selfSigned, "/city=x", "certificate"},
        {"a certificate for another host name", &LocalServer::wrongName, "/city=x", "host name"},
        {"status 500", &LocalServer::good, "/error500", "HTTP status 500"},
        {"an answer slower than the time-out", &LocalServer::good, "/slow", "timed out", kShort},
        {"an answer over the size limit", &LocalServer::good, "/huge", "larger than 4096 bytes"},
        {"an answer that is not JSON", &LocalServer::good, "/invalid", "not JSON"},
        {"JSON without its data record", &LocalServer::good, "/nodata", "no \"data\""},
    };
    for (const bool before : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            engine::LogCapture lines;
            mgr->shiJinQu = before;
            mgr->jinQuPanDuan = false;
            mgr->lookupSettings.totalTimeoutMs = c.totalTimeoutMs;
            LookUp(server_->Endpoint(server_->*c.port, c.prefix));
            EXPECT_EQ(mgr->shiJinQu, before);
            ASSERT_EQ(lines.Lines().size(), 1u) << lines.Joined();
            const std::string& line = lines.Lines()[0].text;
            EXPECT_EQ(line.rfind("Failed to get city address: ", 0), 0u) << line;
            EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        }
    }
}

TEST_F(IpLookupTest, AtMostOneLookupPerProcess) {
    LookUp(server_->Endpoint(server_->good, "/city=" + Percent("南京市")));
    ASSERT_TRUE(mgr->shiJinQu);
    mgr->lookupSettings.endpoint = server_->Endpoint(server_->good, "/city=x");
    mgr->RequestAdress();
    mgr->CreateInstance();
    EXPECT_FALSE(mgr->LookupPending());
    harness.Step(10);
    EXPECT_EQ(server_->TakeHits(), 1);
    EXPECT_TRUE(mgr->shiJinQu);
}

TEST_F(IpLookupTest, NoEndpointMeansNoRequest) {
    mgr->lookupSettings.endpoint.clear();
    mgr->RequestAdress();
    EXPECT_TRUE(mgr->jinQuPanDuan);
    EXPECT_FALSE(mgr->LookupPending());
    harness.Step(10);
    EXPECT_EQ(server_->TakeHits(), 0);
    EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

TEST_F(IpLookupTest, PlainHttpIsRefusedBeforeAnythingIsSent) {
    LookUp("http://127.0.0.1:" + std::to_string(server_->good) + "/city=x");
    EXPECT_TRUE(log.Contains("Failed to get city address: the endpoint is not an https address"));
    EXPECT_EQ(server_->TakeHits(), 0);
}

// Quitting while the server still thinks stops the transfer instead of waiting for it.
TEST_F(IpLookupTest, ShuttingDownMidLookupStopsTheWorker) {
    mgr->lookupSettings.totalTimeoutMs = 60000;
    mgr->lookupSettings.endpoint = server_->Endpoint(server_->good, "/slow");
    mgr->RequestAdress();
    harness.Step(3);
    ASSERT_TRUE(mgr->LookupPending());
    // The harness shuts the engine down after the test; the worker must be stopped and joined.
}

// The shipped setting is empty, so a player's game never looks anything up.
TEST(IpLookupSetting, ShipsEmpty) {
    testing_support::Harness harness;
    EXPECT_EQ(AreaAdMgr::Ins()->lookupSettings.endpoint, "");
}

}  // namespace
