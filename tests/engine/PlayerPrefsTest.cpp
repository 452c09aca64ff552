/*
 * Exercises the saved preferences against real files, checking both what the typed getters return
 * and the raw text on disk. Outside a batch, a set that changes something writes the main file at
 * once and the generation before it becomes the backup; a main file that cannot be read is copied
 * aside and the backup is used. Reload plays the part of a new run, since it makes the store read
 * the disk again. SetWriteFault makes writes fail at a chosen stage, so tests can check what
 * survives. Each test works in a folder of its own.
 */
#include "engine/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
  protected:
    // The base path must be read before the override, as TearDown restores it. The test's name
    // keeps folders apart, and clearing the folder first removes files left by a run that did not
    // reach TearDown.
    void SetUp() override {
        base_ = DataFolder::Path();
        folder_ = base_ + "prefs." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder_);
        DataFolder::Override(folder_);
    }
    // The fault and the folder override outlast the test object, so both are reset here for the
    // next test. The error_code overload keeps a failed removal from throwing.
    void TearDown() override {
        SetWriteFault(WriteFault::None);
        DataFolder::Override(base_);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // An absent file reads as a marker text, so comparing it with expected contents fails instead
    // of crashing.
    static std::string Disk(const char* name) { return DataFolder::Read(name).value_or("<missing>"); }
    // Writes raw text past the store, which does not notice until Reload. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    static void Put(const char* name, const std::string& text) { ASSERT_TRUE(DataFolder::Write(name, text)); }

    std::string base_, folder_;
};

TEST_F(PlayerPrefsTest, TypedValuesWithDefaults) {
    EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Difficulty", 2), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("CameraSensitivity", 0.5f), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("GAMEDATA"), "");
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/PlayerPrefs.json"));  // reading writes nothing

    PlayerPrefs::SetInt("Difficulty", 3);
    PlayerPrefs::SetFloat("SavedMasterVolume", 80.5f);
    PlayerPrefs::SetString("DATA", "{}");
    EXPECT_EQ(PlayerPrefs::GetInt("Difficulty", 2), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("SavedMasterVolume", 100), 80.5f);
    EXPECT_EQ(PlayerPrefs::GetString("DATA", "x"), "{}");
    // Another type under the same key reads as missing; a set of another type replaces the value.
    EXPECT_EQ(PlayerPrefs::GetFloat("Difficulty", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("Difficulty", "none"), "none");
    PlayerPrefs::SetString("Difficulty", "hard");
    // The int 3 was replaced, not kept beside the string, so the default 2 comes back; HasKey
    // ignores the type and still finds the key.
    EXPECT_EQ(PlayerPrefs::GetInt("Difficulty", 2), 2);
    EXPECT_TRUE(PlayerPrefs::HasKey("Difficulty"));
    PlayerPrefs::DeleteKey("Difficulty");
    EXPECT_FALSE(PlayerPrefs::HasKey("Difficulty"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("DATA"));
    // Reading the disk again shows that DeleteAll reached the file and did not just clear memory.
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("SavedMasterVolume"));
}

TEST_F(PlayerPrefsTest, FileMapsEachKeyToTypeAndValue) {
    PlayerPrefs::SetInt("Difficulty", 2);
    PlayerPrefs::SetFloat("CameraSensitivity", 0.1f);
    PlayerPrefs::SetString("GAMEDATA", "{\"Day\":1}");
    // The whole text is compared, so it pins the format: keys come out sorted whatever order they
    // were set in, 0.1f is written as 0.1 without extra digits, and JSON inside a string is
    // escaped as plain text.
    EXPECT_EQ(Disk(PlayerPrefs::kFileName),
              "{\"CameraSensitivity\":{\"type\":\"float\",\"value\":0.1},"
              "\"Difficulty\":{\"type\":\"int\",\"value\":2},"
              "\"GAMEDATA\":{\"type\":\"string\",\"value\":\"{\\\"Day\\\":1}\"}}\n");
}

TEST_F(PlayerPrefsTest, ValuesReadBackExactlyAfterReload) {
    // Values that a careless text round trip loses: negative zero, subnormals (1e-38f and 1e-45f),
    // the largest float, a fraction with no exact decimal form, and infinity, for which JSON has
    // no number.
    const float floats[] = {
        0.1f, -0.0f, 1e-38f, 3.4028235e38f, 1.0f / 3, 1e-45f, std::numeric_limits<float>::infinity()};
    for (size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    PlayerPrefs::SetFloat("nan", std::nanf(""));
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
    // The literal's own length, so the NUL and what follows it are part of the text.
    const char raw[] = "line\nquote\" tab\t \xE4\xB8\xAD\xE6\x96\x87 nul\0end";
    const std::string text(raw, sizeof raw - 1);
    PlayerPrefs::SetString("text", text);
    PlayerPrefs::Reload();
    for (size_t i = 0; i < std::size(floats); ++i) {
        float back = PlayerPrefs::GetFloat("f" + std::to_string(i), 42);
        // Compared by bytes because == treats -0.0f and 0.0f as equal. The default 42 is not in
        // the table, so a lost key fails too.
        EXPECT_EQ(std::memcmp(&back, &floats[i], sizeof back), 0) << floats[i];
    }
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 0)));
    EXPECT_EQ(PlayerPrefs::GetInt("min", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetInt("max", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetString("text"), text);
}

TEST_F(PlayerPrefsTest, PreviousGenerationIsKeptAsBackup) {
    PlayerPrefs::SetString("GAMEDATA", "day 1");
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/PlayerPrefs.json.bak"));  // nothing older yet
    const std::string day1 = Disk(PlayerPrefs::kFileName);
    PlayerPrefs::SetString("GAMEDATA", "day 2");
    EXPECT_EQ(Disk(PlayerPrefs::kBackupName), day1);
    const std::string day2 = Disk(PlayerPrefs::kFileName);
    // Setting a value it already holds writes nothing and keeps the backup one real change behind.
    PlayerPrefs::SetString("GAMEDATA", "day 2");
    EXPECT_EQ(Disk(PlayerPrefs::kBackupName), day1);
    // Moves the backup from day 1 to day 2. Had the repeated set above written, the backup would
    // already have been day 2 before this.
    PlayerPrefs::SetString("GAMEDATA", "day 3");
    EXPECT_EQ(Disk(PlayerPrefs::kBackupName), day2);
    EXPECT_NE(Disk(PlayerPrefs::kFileName), day2);
}

TEST_F(PlayerPrefsTest, DamagedFileFallsBackToTheBackup) {
    PlayerPrefs::SetString("GAMEDATA", "older");
    PlayerPrefs::SetString("GAMEDATA", "newer");
    // Main now holds a cut-off text and the backup holds "older", so "newer" is gone for good.
    Put(PlayerPrefs::kFileName, "{\"GAMEDATA\":{\"type\":\"str");  // torn by a disk fault
    {
        LogCapture log;
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetString("GAMEDATA"), "older");
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    }
    EXPECT_EQ(Disk(PlayerPrefs::kDamagedName), "{\"GAMEDATA\":{\"type\":\"str");
    // The next write keeps the recovered generation as the backup.
    PlayerPrefs::SetInt("LoadGame", 1);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("GAMEDATA"), "older");
    EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), 1);
    // The main file held "older" with LoadGame 1, but the backup is the generation before that
    // set, so LoadGame falls to its default 0 below.
    std::filesystem::remove(folder_ + "/PlayerPrefs.json");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("GAMEDATA"), "older");  // a lost main file is recovered too
    EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), 0);
}

TEST_F(PlayerPrefsTest, DamagedFileWithoutBackupStartsEmptyAndKeepsTheFile) {
    // keepsGood marks the text that parses as a whole: its valid entry survives while the faulty
    // ones are dropped one by one. Big is 2^32, one past what 32 bits hold, and must be dropped
    // rather than wrapped to 0.
    struct Case {
        const char* text;
        bool keepsGood;
    } cases[] = {
        {"not json", false},
        {"[1,2]", false},
        {"{\"Good\":{\"type\":\"int\",\"value\":5},\"Bad\":{\"type\":\"int\",\"value\":\"five\"},"
         "\"Big\":{\"type\":\"int\",\"value\":4294967296},\"Odd\":7}",
         true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(folder_ + "/PlayerPrefs.json.bak");
        Put(PlayerPrefs::kFileName, c.text);
        LogCapture log;
        PlayerPrefs::Reload();
        // One warning covers the whole file, even when three entries are dropped; it names them
        // together.
        EXPECT_EQ(log.Lines().size(), 1u) << c.text;
        EXPECT_EQ(PlayerPrefs::GetInt("Good", -1), c.keepsGood ? 5 : -1) << c.text;
        EXPECT_FALSE(PlayerPrefs::HasKey("Bad"));
        EXPECT_FALSE(PlayerPrefs::HasKey("Big"));
        EXPECT_EQ(Disk(PlayerPrefs::kDamagedName), c.text);
        if (c.keepsGood) {
            EXPECT_TRUE(log.Contains("(Bad, Big, Odd)")) << log.Joined();
        }
    }
}

// On a full disk the damaged file cannot be copied aside; the warning must say so instead of
// claiming it was kept.
TEST_F(PlayerPrefsTest, WarningTellsWhenKeepingTheDamagedCopyFailed) {
    // The first text is unreadable as a whole and the second has a single bad entry; both kinds of
    // damage must give the honest warning.
    for (const char* text : {"not json", "{\"Good\":{\"type\":\"int\",\"value\":5},\"Bad\":7}"}) {
        std::filesystem::remove(folder_ + "/PlayerPrefs.json.damaged");
        Put(PlayerPrefs::kFileName, text);
        // Armed after Put and lifted right after Reload, so it affects only the store's own
        // attempt to keep the copy.
        SetWriteFault(WriteFault::OpenTemp);
        LogCapture log;
        PlayerPrefs::Reload();
        SetWriteFault(WriteFault::None);
        EXPECT_FALSE(std::filesystem::exists(folder_ + "/PlayerPrefs.json.damaged"));
        EXPECT_FALSE(log.Contains("kept as")) << log.Joined();
        EXPECT_TRUE(log.Contains("keeping a copy as PlayerPrefs.json.damaged failed")) << log.Joined();
    }
}

// While the backup is held, writes replace only the main file; the backup moves on again after.
TEST_F(PlayerPrefsTest, HeldBackupStaysThroughWrites) {
    PlayerPrefs::SetString("GAMEDATA", "good");
    PlayerPrefs::SetString("GAMEDATA", "damaged");
    const std::string good = Disk(PlayerPrefs::kBackupName);
    PlayerPrefs::HoldBackup(true);
    // Without the hold, this first write would already replace "good" in the backup with the
    // generation that says "damaged".
    PlayerPrefs::SetInt("LoadGame", 1);
    PlayerPrefs::SetInt("LoadGame", 0);
    EXPECT_EQ(Disk(PlayerPrefs::kBackupName), good);
    EXPECT_EQ(PlayerPrefs::GetBackupString("GAMEDATA"), "good");
    PlayerPrefs::SetString("GAMEDATA", "repaired");
    PlayerPrefs::HoldBackup(false);
    const std::string repaired = Disk(PlayerPrefs::kFileName);
    // The first write after the release moves the repaired generation into the backup.
    PlayerPrefs::SetInt("LoadGame", 1);
    EXPECT_EQ(Disk(PlayerPrefs::kBackupName), repaired);
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/PlayerPrefs.json.bak.tmp"));
}

TEST_F(PlayerPrefsTest, CrashBetweenWriteAndRenameLeavesTheOldGeneration) {
    PlayerPrefs::SetString("GAMEDATA", "older");
    PlayerPrefs::SetString("GAMEDATA", "saved");
    const std::string before = Disk(PlayerPrefs::kFileName);
    const std::string backup = Disk(PlayerPrefs::kBackupName);
    for (auto fault : {WriteFault::WriteTemp, WriteFault::BeforeRename}) {
        SetWriteFault(fault);
        PlayerPrefs::SetString("GAMEDATA", "half written");
        SetWriteFault(WriteFault::None);
        // Neither the file nor the generation before it moved.
        EXPECT_EQ(Disk(PlayerPrefs::kFileName), before);
        EXPECT_EQ(Disk(PlayerPrefs::kBackupName), backup);
    }
    // The interrupted write leaves its temporary file behind; the reload must ignore it, and the
    // later SetInt must succeed despite it.
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/PlayerPrefs.json.tmp"));
    PlayerPrefs::Reload();  // the next run
    EXPECT_EQ(PlayerPrefs::GetString("GAMEDATA"), "saved");
    PlayerPrefs::SetInt("LoadGame", 1);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("GAMEDATA"), "saved");
    EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), 1);
}

TEST_F(PlayerPrefsTest, FailedWriteLogsOnceKeepsMemoryAndTheNextWriteRetries) {
    PlayerPrefs::SetInt("ShopMode", 0);
    const std::string before = Disk(PlayerPrefs::kFileName);
    SetWriteFault(WriteFault::WriteTemp);
    {
        LogCapture log;
        PlayerPrefs::SetInt("ShopMode", 2);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("ShopMode"), 2);
    EXPECT_EQ(Disk(PlayerPrefs::kFileName), before);
    // Save tries the unsaved value again and reports failure while the fault lasts; once it is
    // lifted, Save alone writes the 2 without another set.
    EXPECT_FALSE(PlayerPrefs::Save());
    SetWriteFault(WriteFault::None);
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("ShopMode"), 2);
}

TEST_F(PlayerPrefsTest, BatchWritesOnceAtTheEnd) {
    PlayerPrefs::SetInt("LoadGame", 0);
    const std::string before = Disk(PlayerPrefs::kFileName);
    {
        PlayerPrefs::Batch outer;
        PlayerPrefs::SetString("GAMEDATA", "record");
        {
            PlayerPrefs::Batch inner;
            PlayerPrefs::SetInt("LoadGame", 1);
        }
        // The inner batch has ended, yet nothing is written until the outermost one does.
        EXPECT_EQ(Disk(PlayerPrefs::kFileName), before);
    }
    // Two separate writes would have left the backup holding "record" with LoadGame 0 instead.
    EXPECT_EQ(Disk(PlayerPrefs::kBackupName), before);  // one generation for the whole batch
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("GAMEDATA"), "record");
    EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), 1);
}

TEST_F(PlayerPrefsTest, EachDataFolderHasItsOwnStore) {
    PlayerPrefs::SetInt("Speaker", 1);
    DataFolder::Override(folder_ + "/other");
    EXPECT_FALSE(PlayerPrefs::HasKey("Speaker"));
    // Switching back finds the value again, so changing folders neither carries values over nor
    // loses them.
    DataFolder::Override(folder_);
    EXPECT_EQ(PlayerPrefs::GetInt("Speaker"), 1);
}

}  // namespace
}  // namespace engine
