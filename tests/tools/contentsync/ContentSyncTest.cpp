// The sync tool as a person runs it: the real program against a small HTTP server on this machine.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/DataFolder.h"
#include "tools/contentsync/HttpGet.h"
#include "tools/contentsync/SyncTool.h"

// POSIX leaves this declaration to the program; RunTool copies the environment from it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Answers each request with the handler's status and body, one request per connection.
class TinyHttpServer {
  public:
    struct Reply {
        int status;
        std::string body;
    };
    // When the constructor returns, the socket is already listening, so a client may connect at
    // once even if the thread has not reached accept yet.
    explicit TinyHttpServer(std::function<Reply(const std::string&)> handler) : handler_(std::move(handler)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in addr is still 0, which lets the system pick a free one; getsockname then
        // reads back the number chosen. Tests running side by side therefore do not fight over a
        // fixed port.
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 8);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started in the constructor body, when the members Serve uses exist. An initializer would
        // start it too early, since mutex_ and targets_ are declared after thread_.
        thread_ = std::thread([this] { Serve(); });
    }
    // Shutting the socket down wakes a thread blocked in accept, which then returns an error and
    // ends Serve. The join has to finish before the members are destroyed, because Serve still
    // uses them.
    ~TinyHttpServer() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    int Port() const { return port_; }
    // Returns a copy made under the lock, since the server thread may be adding to the list.
    std::vector<std::string> Targets() {
        std::lock_guard lock(mutex_);
        return targets_;
    }

  private:
    // Runs on thread_ and takes one connection after another, so the handler is not called twice
    // at the same time.
    void Serve() {
        while (!stop_) {
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) break;
            // Without this limit of 5 s, a client that connects and sends nothing would block
            // recv, and the destructor's join with it.
            timeval tv{5, 0};
            setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            std::string request;
            char buf[4096];
            // A request may arrive in pieces, so reading goes on until the empty line that ends
            // the headers. If the client closes early or times out, whatever has arrived is still
            // parsed and answered.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            // From "GET /a?b=1 HTTP/1.1" this takes GET as the method and /a?b=1 as the target.
            std::istringstream line(request.substr(0, request.find("\r\n")));
            std::string method, target;
            line >> method >> target;
            {
                // Held just for the append and not while the handler runs. The target is recorded
                // before the reply goes out, so it is in the list once the client has its answer.
                std::lock_guard lock(mutex_);
                targets_.push_back(target);
            }
            Reply r = handler_(target);
            std::string out =
                "HTTP/1.1 " + std::to_string(r.status) + " Whatever\r\nContent-Type: text/csv\r\n" +
                "Content-Length: " + std::to_string(r.body.size()) + "\r\nConnection: close\r\n\r\n" + r.body;
            // MSG_NOSIGNAL turns writing to a client that has hung up into an error instead of a
            // SIGPIPE that would end the test program.
            send(c, out.data(), out.size(), MSG_NOSIGNAL);
            close(c);
        }
    }
    std::function<Reply(const std::string&)> handler_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> targets_;
};

// A loopback port nobody listens on.
int RefusedPort() {
    // Binding to port 0 yields a free number, and closing the socket without listening leaves
    // nothing there to accept a connection.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

struct RunResult {
    // Stays -1 if the program could not be started and is also -1 if a signal ended it, so a crash
    // cannot pass for exit code 0, 1 or 2.
    int exitCode = -1;
    std::string out, err;
};

// Runs the installed program with the given arguments (no shell) and optional extra environment.
RunResult RunTool(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    // Output goes to files rather than pipes, so the child cannot stall on a full pipe while
    // waitpid blocks. Both files are cut to zero on each run, so a second run replaces the first
    // one's output.
    const fs::path dir = fs::path(engine::DataFolder::Path());
    const std::string outPath = (dir / "tool.out").string(), errPath = (dir / "tool.err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The program path comes first as argv[0]. The pointers in argv point into these strings, so
    // argStore must not change once they are taken; envStore and envp follow the same rule.
    std::vector<std::string> argStore = {CONTENTSYNC_PATH};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    // Drops a base address set in the developer's own environment, so the tool sees one just when
    // a test passes it in extraEnv.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("CLAIMDESK_SHEETS_BASE=", 0) != 0) envStore.emplace_back(*e);
    envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    RunResult r;
    if (posix_spawn(&pid, CONTENTSYNC_PATH, &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = engine::ReadFile(outPath).value_or("");
    r.err = engine::ReadFile(errPath).value_or("");
    return r;
}

// A list starts with a byte-order mark, then the header, a "-" row and the records. The mark
// matters: the tool drops the first character of the text, and without the mark that would be a
// letter of the header.
const std::string kOldItems = "\xEF\xBB\xBFId,Value,NameEn\r\n-\r\n0,10,Old Umbrella";
// Differs from the old list in a column, a value and a second record, so a replaced file cannot be
// mistaken for the kept one.
const std::string kNewItems =
    "\xEF\xBB\xBFId,Value,NameEn,NameSc\r\n-\r\n0,15,Umbrella,雨伞\r\n1,40,Scarf,围巾";

class ContentSync : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder carries the test's name, so tests do not see each other's lists.
        content = fs::path(engine::DataFolder::Path()) /
                  ("sync-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(content);
        ASSERT_TRUE(engine::WriteFileAtomic((content / "sheets.json").string(),
                                            R"({"ItemConfigList": {"SheetId": "SHEETKEY", "GridId": "7"}})"));
        // A list is in place beforehand, so the failure tests have something that must survive.
        ASSERT_TRUE(engine::WriteFileAtomic(ItemsPath(), kOldItems));
    }
    std::string ItemsPath() const { return (content / "ItemConfigList.csv").string(); }
    std::string Items() const { return engine::ReadFile(ItemsPath()).value_or(""); }
    // A port of 0 leaves out --base, and the address must then come from the environment. Extra
    // options go last.
    std::vector<std::string> Args(int port, std::vector<std::string> more = {}) const {
        std::vector<std::string> a = {"sync",           "ItemConfigList", "--content-dir",
                                      content.string(), "--timeout",      "10"};
        if (port) a.insert(a.end(), {"--base", "http://127.0.0.1:" + std::to_string(port)});
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    fs::path content;
};

}  // namespace

TEST_F(ContentSync, SuccessReplacesTheListWithTheExportText) {
    TinyHttpServer server([](const std::string&) { return TinyHttpServer::Reply{200, kNewItems}; });
    // The base address from the environment setting this time, with a trailing slash.
    RunResult r =
        RunTool(Args(0), {"CLAIMDESK_SHEETS_BASE=http://127.0.0.1:" + std::to_string(server.Port()) + "/"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Items(), kNewItems);
    ASSERT_EQ(server.Targets().size(), 1u);
    // SheetId fills key= and GridId fills gid=, while id=KEY is literal text. The single slash at
    // the start shows that the base's trailing slash is not doubled.
    EXPECT_EQ(server.Targets()[0], "/spreadsheet/ccc?key=SHEETKEY&usp=sharing&output=csv&id=KEY&gid=7");
    EXPECT_NE(r.err.find("2 records"), std::string::npos) << r.err;
}

TEST_F(ContentSync, WarnsWhenTheFirstFieldNameLosesItsFirstCharacter) {
    // A comment column first: it loses its first character, the list still syncs.
    const std::string body = "Notes,Id,Value\r\n-\r\nx,0,5";
    TinyHttpServer server([&](const std::string&) { return TinyHttpServer::Reply{200, body}; });
    RunResult r = RunTool(Args(server.Port()));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Items(), body);
    // Id is the second cell here and stays whole, which is why the sync succeeds with a warning.
    // Were Id first, it would read "d" and the sync would fail, as a case in the next test shows.
    EXPECT_NE(r.err.find("warning: the first header cell reads \"otes\""), std::string::npos) << r.err;
}

TEST_F(ContentSync, FailuresKeepTheList) {
    // The server sends status and body; says must turn up in the error output. The oversized body
    // is one byte past the limit. Row numbers count the header and the "-" row, so the first
    // record is row 3.
    struct Case {
        const char* what;
        int status;
        std::string body;
        const char* says;
    } cases[] = {
        {"not found", 404, "<html><body>Not Found</body></html>", "404"},
        {"server error", 500, "oops", "500"},
        {"a cell that does not convert", 200, "\xEF\xBB\xBFId,Value\r\n-\r\n0,lots", "lots"},
        // A status 200 does not make a sheet: the header must carry the list's Id.
        {"an error page", 200, "<!DOCTYPE html>\n<html><body>Sign in</body></html>", "no Id column"},
        {"an empty answer", 200, "", "no Id column"},
        {"the Id's first character eaten", 200, "Id,Value\r\n-\r\n0,5", "reads \"d\""},
        {"an answer over the size limit", 200, std::string(game::ReadGoogleSheets::kMaxTextBytes + 1, ','),
         "larger than"},
        {"invalid UTF-8", 200, "\xEF\xBB\xBFId,NameEn\r\n-\r\n0,Bad\xFF",
         "row 3, column 2 (NameEn): invalid UTF-8"},
    };
    for (const Case& c : cases) {
        TinyHttpServer server([&](const std::string&) { return TinyHttpServer::Reply{c.status, c.body}; });
        RunResult r = RunTool(Args(server.Port()));
        EXPECT_EQ(r.exitCode, 1) << c.what;
        // --dump meets the same answer without aborting.
        EXPECT_EQ(RunTool(Args(server.Port(), {"--dump"})).exitCode, 1) << c.what;
        // Checked after both runs, so it covers the plain sync and the --dump run alike.
        EXPECT_EQ(Items(), kOldItems) << c.what;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find("kept as it was"), std::string::npos) << c.what;
    }
}

TEST_F(ContentSync, AllSyncsEachListOnItsOwn) {
    // Replaces the file from SetUp with one that has two entries; the tool's other lists then have
    // none.
    ASSERT_TRUE(engine::WriteFileAtomic((content / "sheets.json").string(),
                                        R"({"ItemConfigList": {"SheetId": "K", "GridId": "7"},
                                            "NoteConfigList": {"SheetId": "K", "GridId": "8"}})"));
    const std::string notes = "\xEF\xBB\xBFId,NoteEn\r\n-\r\n0,Keep the note";
    // The handler runs on the server thread and uses notes by reference, so notes has to be
    // declared before the server in order to outlive it. Matching on the end of the target works
    // because gid is the last parameter.
    TinyHttpServer server([&](const std::string& target) {
        if (target.ends_with("gid=7")) return TinyHttpServer::Reply{200, kNewItems};
        if (target.ends_with("gid=8")) return TinyHttpServer::Reply{200, notes};
        return TinyHttpServer::Reply{404, "no such sheet"};
    });
    std::vector<std::string> args = {"sync",          "all",
                                     "--content-dir", content.string(),
                                     "--base",        "http://127.0.0.1:" + std::to_string(server.Port())};
    RunResult r = RunTool(args);
    EXPECT_EQ(r.exitCode, 1);  // the lists without a sheet key fail
    EXPECT_EQ(Items(), kNewItems);
    EXPECT_EQ(engine::ReadFile((content / "NoteConfigList.csv").string()).value_or(""), notes);
    // A list that fails and had no file before must not leave a new one behind.
    EXPECT_FALSE(fs::exists(content / "ToolConfigList.csv"));
    EXPECT_NE(r.err.find("ToolConfigList: no entry"), std::string::npos) << r.err;
}

TEST_F(ContentSync, RefusedConnectionKeepsTheList) {
    RunResult r = RunTool(Args(RefusedPort()));
    // Exit code 1 stands for a sync that failed, unlike code 2 for a wrong command line.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Items(), kOldItems);
    EXPECT_NE(r.err.find("kept as it was"), std::string::npos) << r.err;
}

TEST_F(ContentSync, DumpPrintsRecordsAndWritesNothing) {
    TinyHttpServer server([](const std::string&) { return TinyHttpServer::Reply{200, kNewItems}; });
    RunResult r = RunTool(Args(server.Port(), {"--dump"}));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Items(), kOldItems);
    std::istringstream lines(r.out);
    std::vector<nlohmann::json> records;
    // Standard output holds one JSON object per line; parse throws on other text, so a stray
    // message there would fail the test.
    for (std::string line; std::getline(lines, line);) records.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]["Id"], 1);
    EXPECT_EQ(records[1]["NameEn"], "Scarf");
    EXPECT_EQ(records[0]["NameSc"], "雨伞");
    EXPECT_TRUE(records[0]["NameTc"].is_null());  // absent, not empty
}

TEST_F(ContentSync, CommandLineMistakesAreUsageErrors) {
    // Run is called inside the test process, with strings in place of the output streams. All four
    // calls share err, so the last check needs just one of them to have printed the usage text.
    std::ostringstream out, err;
    EXPECT_EQ(contentsync::Run({"sync", "ItemConfigList"}, out, err), 2);  // no base address anywhere
    EXPECT_EQ(contentsync::Run({"sync", "NoSuchList", "--base", "https://x"}, out, err), 2);
    EXPECT_EQ(contentsync::Run({"fetch", "all", "--base", "https://x"}, out, err), 2);
    EXPECT_EQ(contentsync::Run({"sync", "all", "--base", "https://x", "--timeout", "soon"}, out, err), 2);
    EXPECT_NE(err.str().find("usage:"), std::string::npos);
}

TEST(HttpGet, PlainHttpOnlyOnThisMachine) {
    struct Case {
        const char* url;
        bool loopback;
    } cases[] = {{"http://127.0.0.1:8080/x", true},
                 {"http://localhost/x", true},
                 {"http://[::1]:9/x", true},
                 {"http://example.com/x", false},
                 {"http://127.0.0.1.example.com/x", false},
                 {"https://127.0.0.1/x", false},
                 {"http://user@example.com/x", false}};
    for (const Case& c : cases) EXPECT_EQ(contentsync::IsLoopbackHttp(c.url), c.loopback) << c.url;
    // Refused before any connection is made.
    game::WebResponse r = contentsync::HttpGet("http://example.com/sheet", {});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("https"), std::string::npos);
}
