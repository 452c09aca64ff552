/*
 * Checks the audio log at two levels. The first test compares AudioLogLine's output with exact
 * text; the second runs the program headless with prepared volume preferences, then parses the log
 * it wrote line by line. That run needs its preference file in place before it starts, and the log
 * is read after the program has exited.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autoplay/AudioLog.h"
#include "engine/Audio.h"

namespace {

TEST(AudioLog, OneLineNamesFrameSceneClipGroupAndGain) {
    engine::SoundEvent start{true, "coin", "effects", "Printed Text", 0.060000002f, true};
    EXPECT_EQ(app::AudioLogLine(812, "Game", start),
              R"({"frame":812,"scene":"Game","event":"start","clip":"coin","group":"effects","gain":0.06,)"
              R"("one_shot":true,"object":"Printed Text"})");
    engine::SoundEvent stop{false, "music_day", "", "Music", 0.25f, false};
    EXPECT_EQ(app::AudioLogLine(9, "Map", stop),
              R"({"frame":9,"scene":"Map","event":"stop","clip":"music_day","group":"","gain":0.25,)"
              R"("one_shot":false,"object":"Music"})");
}

// Returns the exit code, or -1 when the shell did not exit normally. Output is thrown away, so the
// tests judge by the code and the log.
int RunClaimdesk(const std::string& args) {
    std::string cmd = std::string(CLAIMDESK_BINARY) + " " + args + " >/dev/null 2>&1 </dev/null";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// A headless run has no device, and still says what would have sounded, at the settings' loudness.
TEST(AudioLog, AHeadlessRunLogsTheMenuMusicAtMasterTimesMusic) {
    // The process id keeps test processes running at once out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("claimdesk-audiolog-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the program reads it.
    std::ofstream(dir / "data" / "Preferences.json")
        << R"({"playerPrefs":[{"key":"firstTime","value":"0"},{"key":"MasterVolume","value":"0.5"},)"
           R"({"key":"TrackVolume","value":"0.8"}]})";
    auto log = dir / "audio.jsonl";
    ASSERT_EQ(RunClaimdesk("--headless --scene 0 --frames 30 --data-dir " + (dir / "data").string() +
                           " --audio-log " + log.string()),
              0);
    std::ifstream in(log);
    std::vector<nlohmann::json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    ASSERT_FALSE(lines.empty());
    bool music = false;
    for (const auto& e : lines) {
        for (const char* k : {"frame", "scene", "event", "clip", "group", "gain", "one_shot", "object"})
            EXPECT_TRUE(e.contains(k)) << k << " in " << e.dump();
        if (e["event"] == "start" && e["group"] == "music") {
            music = true;
            EXPECT_EQ(e["scene"], "MainMenu");
            // Master 0.5 times track 0.8 gives 0.4; the tolerance covers float rounding.
            EXPECT_NEAR(e["gain"].get<double>(), 0.4, 1e-4);
        }
    }
    EXPECT_TRUE(music);

    EXPECT_NE(RunClaimdesk("--headless --frames 2 --data-dir " + (dir / "data").string() + " --audio-log " +
                           (dir / "no" / "such" / "folder" / "a.jsonl").string()),
              0)
        << "a log that cannot be written stops the run before it starts";
    std::filesystem::remove_all(dir);
}

}  // namespace
