/*
 * Checks the command line at two levels. The first tests call the parser in-process and compare
 * the options it fills in, or the one error text it returns. The later ones start the built
 * program through a shell with RunGame and judge it by exit status, captured output and the files
 * it leaves. Those that need files work in a temporary folder named after the test and the process
 * id, cleared before use and removed at the end, so no test depends on another having run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/CommandLine.h"

using app::ParseCommandLine;

TEST(CommandLine, ReadsEveryOption) {
    auto r = ParseCommandLine({"--headless", "--render", "--frames", "10", "--seconds", "2.5", "--seed", "42",
                               "--data-dir", "/tmp/x", "--scene", "Demo", "--screenshot", "s.png", "--size",
                               "800x600", "--fullscreen"});
    // Stops here on a parse error, because the dereferences below need options that were really
    // filled in.
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.render);
    EXPECT_EQ(*o.frames, 10);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.scene, "Demo");
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_TRUE(o.fullscreen);
}

TEST(CommandLine, ReadsTheRunTools) {
    auto r = ParseCommandLine({"--autoplay", "--difficulty", "1", "--days", "3", "--report", "r.json",
                               "--record", "in.jsonl", "--trace", "t.txt", "--bot-log", "--audio-log",
                               "a.jsonl", "--bot-newcomer"});
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.autoplay);
    EXPECT_TRUE(o.botLog);
    EXPECT_TRUE(o.botNewcomer);
    EXPECT_EQ(*o.difficulty, 1);
    EXPECT_EQ(*o.days, 3);
    EXPECT_EQ(o.report, "r.json");
    EXPECT_EQ(o.record, "in.jsonl");
    EXPECT_EQ(o.trace, "t.txt");
    EXPECT_EQ(o.audioLog, "a.jsonl");
    // Replay gets its own parse: it is refused together with --autoplay, and also when --record
    // names the same file.
    EXPECT_EQ(ParseCommandLine({"--replay", "in.jsonl"}).options.replay, "in.jsonl");
    // With no arguments the difficulty stays empty, which is distinct from 0, itself an accepted
    // value.
    EXPECT_FALSE(ParseCommandLine({}).options.difficulty.has_value());
}

TEST(CommandLine, BadInputGivesOneClearLine) {
    // Each row needs at least one argument, since the failure message reads args[0]. The rows also
    // fix what counts as a value: "--scene --headless" is reported as a missing value, while the
    // "-1" after --seconds is taken as one and fails the range check.
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number above 0, not 'ten'"},
        {{"--frames", "0"}, "above 0"},
        {{"--seconds", "-1"}, "--seconds needs a number above 0"},
        {{"--seed", "-5"}, "--seed needs a whole number"},
        {{"--size", "800"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "at least 320x240"},
        {{"--scene", "--headless"}, "--scene needs a value"},
        {{"--windowed", "--fullscreen"}, "exclude each other"},
        {{"--render"}, "--render needs --headless"},
        {{"--difficulty", "4"}, "--difficulty needs 0, 1, 2 or 3, not '4'"},
        {{"--difficulty", "-1"}, "--difficulty needs 0, 1, 2 or 3"},
        {{"--days", "0"}, "--days needs a whole number above 0"},
        {{"--report"}, "--report needs a value"},
        {{"--replay", "a", "--autoplay"}, "--replay and --autoplay exclude each other"},
        {{"--replay", "a", "--record", "a"}, "would overwrite the recording"},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << c.args[0] << ": " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

namespace {
// Returns the program's exit status, or -1 if the shell did not exit normally. The arguments reach
// the shell unquoted, so a space inside a path would split it in two.
int RunGame(const std::string& args, std::string* output = nullptr) {
    // One file per test process: ctest runs the tests of this file side by side.
    std::string out =
        std::filesystem::temp_directory_path() / ("claimdesk-cli-out-" + std::to_string(getpid()) + ".txt");
    // Standard output is redirected first, so 2>&1 sends errors to the same file; the empty input
    // keeps a run from waiting on the terminal.
    std::string cmd = std::string(CLAIMDESK_BINARY) + " " + args + " >" + out + " 2>&1 </dev/null";
    int rc = std::system(cmd.c_str());
    if (output) {
        std::ifstream in(out);
        // Assigning replaces earlier text, so a caller can reuse one string for several runs.
        output->assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove(out);
    // std::system gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
    // and WEXITSTATUS turns it back into 2.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
}  // namespace

// Status 2 marks flags that do not parse; a start that fails after parsing gives 1, as the later
// tests expect.
TEST(CommandLine, ProgramExitsWithStatusTwoAndUsageOnBadFlags) {
    std::string out;
    EXPECT_EQ(RunGame("--frames nope", &out), 2);
    EXPECT_NE(out.find("--frames needs a whole number"), std::string::npos) << out;
    EXPECT_NE(out.find("usage: claimdesk"), std::string::npos) << out;
    EXPECT_EQ(RunGame("--help", &out), 0);
    EXPECT_NE(out.find("--screenshot PATH"), std::string::npos);
    EXPECT_EQ(RunGame("--version", &out), 0);
    EXPECT_NE(out.find("claimdesk "), std::string::npos);
}

TEST(CommandLine, HeadlessRunWritesScreenshotAndBadSceneWritesNothing) {
    auto dir = std::filesystem::temp_directory_path() / ("claimdesk-cli-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto shot = dir / "shot.png";
    auto data = dir / "data";
    EXPECT_EQ(RunGame("--headless --scene Demo --frames 5 --screenshot " + shot.string() + " --data-dir " +
                      data.string()),
              0);
    // file_size throws when the file is missing, so this also fails if no screenshot was written.
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);

    // A second folder, not created here, so that its absence afterwards shows the failed start
    // made nothing.
    auto data2 = dir / "data2";
    std::string out;
    EXPECT_EQ(RunGame("--headless --scene NoSuchScene --frames 5 --data-dir " + data2.string(), &out), 1);
    EXPECT_NE(out.find("scenes/NoSuchScene.json"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(data2)) << "nothing is written on a failed start";
    std::filesystem::remove_all(dir);
}

// A start that cannot work stops with one line and status 1 instead of playing on: a scene number
// beyond any integer, and data folders that cannot hold a save.
TEST(CommandLine, UnusableSceneNumberOrDataFolderStopsAtStart) {
    auto dir = std::filesystem::temp_directory_path() / ("claimdesk-cli-bad-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "a-file").string();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program starts.
    std::ofstream(file) << "x";
    // Twenty nines exceed even the unsigned 64-bit maximum, 18446744073709551615. /dev/null exists
    // but is no directory, while /proc/self is a directory in which no file can be created.
    struct Case {
        std::string args;
        const char* fragment;
    } cases[] = {
        {"--scene 99999999999999999999 --data-dir " + (dir / "d").string(),
         "no scene number 99999999999999999999"},
        {"--data-dir " + file, "is not a folder"},
        {"--data-dir /dev/null", "is not a folder"},
        {"--data-dir /proc/self", "cannot write in /proc/self"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(RunGame("--headless --frames 2 " + c.args, &out), 1) << c.args;
        EXPECT_NE(out.find(c.fragment), std::string::npos) << c.args << "\n" << out;
    }
    std::filesystem::remove_all(dir);
}

// An interrupted write leaves a temporary file beside the store; the next start clears it away.
TEST(CommandLine, LeftoverTemporaryFilesAreRemovedAtStart) {
    auto dir = std::filesystem::temp_directory_path() / ("claimdesk-cli-tmp-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "PlayerPrefs.json.tmp") << "{\"half";
    // A file with another name has to survive, so the cleanup cannot simply empty the folder.
    std::ofstream(dir / "keep.txt") << "mine";
    EXPECT_EQ(RunGame("--headless --frames 2 --data-dir " + dir.string()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "PlayerPrefs.json.tmp"));
    EXPECT_TRUE(std::filesystem::exists(dir / "keep.txt"));
    std::filesystem::remove_all(dir);
}
