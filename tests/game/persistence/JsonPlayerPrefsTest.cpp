/*
 * Drives JsonPlayerPrefs against real files under the fixture's folder, comparing the store's
 * memory with the exact text on disk or with a second store built on the same path. A set writes
 * the file at once, while DeleteKey waits for a later write, so constructing another store stands
 * for the next run of the game. Failures are staged through engine::SetWriteFault, which stays in
 * force until it is set again, and log lines are counted by an engine::LogCapture created before
 * the call under test.
 */
#include "game/persistence/JsonPlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "support/TempDataFolder.h"

namespace game {
namespace {

class JsonPlayerPrefsTest : public testing::TempDataFolder {
  protected:
    std::string Path() const { return File("Preferences.json"); }
    // An absent file reads as "<missing>", text the store cannot write, so a failed comparison
    // tells no file apart from an empty one.
    std::string Disk() const { return engine::ReadFile(Path()).value_or("<missing>"); }
    // ASSERT_TRUE needs a function returning void; on failure it leaves only this helper, and the
    // calling test runs on, marked as failed.
    void WriteDisk(const std::string& text) const { ASSERT_TRUE(engine::WriteFileAtomic(Path(), text)); }
};

TEST_F(JsonPlayerPrefsTest, MissingFileGivesEmptyStoreAndFirstSetCreatesFolderAndFile) {
    // Two folder levels are absent here, so the first write has to create both before it can place
    // the file.
    std::string path = folder_ + "/not/yet/Preferences.json";
    JsonPlayerPrefs prefs(path);
    EXPECT_FALSE(prefs.HasKey("anything"));
    EXPECT_EQ(prefs.GetInt("anything", 7), 7);
    // Constructing the store and reading from it must not create the file; only a write does.
    EXPECT_FALSE(std::filesystem::exists(path));
    prefs.SetInt("exp", 120);
    EXPECT_EQ(engine::ReadFile(path).value_or(""),
              "{\"playerPrefs\":[{\"key\":\"exp\",\"value\":\"120\"}]}\n");
}

TEST_F(JsonPlayerPrefsTest, WritesTheExactFileFormat) {
    JsonPlayerPrefs prefs(Path());
    prefs.SetInt("Language", 4);
    prefs.SetFloat("MasterVolume", 0.5f);
    prefs.SetFloat("TrackVolume", 1.0f);
    // Stored with seven significant digits, so the value loses a little: the text 0.3333333 parses
    // to the float just below 1.0f / 3. That is why the reread further down compares with
    // 0.3333333f.
    prefs.SetFloat("SpeechVolume", 1.0f / 3);
    // The quote and the newline must be escaped in the file, while the two UTF-8 bytes of the last
    // character go out unescaped.
    prefs.SetString("Name", "say \"hi\"\n\xC3\xA7");
    EXPECT_EQ(Disk(),
              "{\"playerPrefs\":[{\"key\":\"Language\",\"value\":\"4\"},"
              "{\"key\":\"MasterVolume\",\"value\":\"0.5\"},{\"key\":\"TrackVolume\",\"value\":\"1\"},"
              "{\"key\":\"SpeechVolume\",\"value\":\"0.3333333\"},"
              "{\"key\":\"Name\",\"value\":\"say \\\"hi\\\"\\n\xC3\xA7\"}]}\n");
    JsonPlayerPrefs again(Path());
    EXPECT_EQ(again.GetString("Name", ""), "say \"hi\"\n\xC3\xA7");
    EXPECT_EQ(again.GetFloat("SpeechVolume", 0), 0.3333333f);
}

TEST_F(JsonPlayerPrefsTest, GettersParseTheStoredTextOrGiveTheDefault) {
    JsonPlayerPrefs prefs(Path());
    prefs.SetString("word", "abc");
    prefs.SetString("grouped", "1,234.5");
    prefs.SetFloat("half", 0.5f);
    prefs.SetString("padded", " 12 ");
    prefs.SetString("empty", "");
    EXPECT_EQ(prefs.GetInt("word", 3), 3);
    EXPECT_EQ(prefs.GetFloat("word", 0.25f), 0.25f);
    // The comma counts as a thousands separator and is skipped, so "1,234.5" gives 1234.5 and not
    // 1 or the default.
    EXPECT_EQ(prefs.GetFloat("grouped", 0), 1234.5f);
    EXPECT_EQ(prefs.GetInt("half", 9), 9);  // a float is not an int
    EXPECT_EQ(prefs.GetFloat("half", 9), 0.5f);
    EXPECT_EQ(prefs.GetInt("padded", 0), 12);
    // A key that is present with empty text is not a missing key, so the default must not replace
    // it.
    EXPECT_EQ(prefs.GetString("empty", "default"), "");
    EXPECT_EQ(prefs.GetString("missing", "default"), "default");
    EXPECT_EQ(prefs.GetInt("missing", -1), -1);
}

TEST_F(JsonPlayerPrefsTest, SetKeepsPositionOfExistingKeysAndAppendsNewOnes) {
    JsonPlayerPrefs prefs(Path());
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.SetInt("c", 3);
    // Overwrites the first entry in place: the file keeps the order a, b, c, and only d goes to
    // the end.
    prefs.SetInt("a", 10);
    prefs.SetInt("d", 4);
    EXPECT_EQ(Disk(),
              "{\"playerPrefs\":[{\"key\":\"a\",\"value\":\"10\"},{\"key\":\"b\",\"value\":\"2\"},"
              "{\"key\":\"c\",\"value\":\"3\"},{\"key\":\"d\",\"value\":\"4\"}]}\n");
    // Keys are exact: case matters.
    prefs.SetInt("A", 5);
    EXPECT_EQ(prefs.GetInt("a", 0), 10);
    // The entries are a, b, c, d and A; the second set of "a" added none.
    EXPECT_EQ(prefs.playerPrefs.size(), 5u);
}

TEST_F(JsonPlayerPrefsTest, DeleteKeyChangesMemoryOnlyUntilTheNextWrite) {
    JsonPlayerPrefs prefs(Path());
    prefs.SetInt("keep", 1);
    prefs.SetInt("LastPlanetId", 2);
    const std::string before = Disk();
    prefs.DeleteKey("LastPlanetId");
    EXPECT_FALSE(prefs.HasKey("LastPlanetId"));
    EXPECT_EQ(Disk(), before);
    // A fresh store reads the disk, where the key still has its value 2, although the first store
    // no longer has it.
    EXPECT_EQ(JsonPlayerPrefs(Path()).GetInt("LastPlanetId", 0), 2);
    prefs.Save();
    EXPECT_FALSE(JsonPlayerPrefs(Path()).HasKey("LastPlanetId"));
    // Unlike DeleteKey, this reaches the disk without a call to Save.
    prefs.DeleteAll();
    EXPECT_EQ(Disk(), "{\"playerPrefs\":[]}\n");
}

TEST_F(JsonPlayerPrefsTest, ReadsFilesWrittenByHandAndDropsDuplicateKeys) {
    WriteDisk(
        "{ \"playerPrefs\" : [ {\"key\":\"x\",\"value\":\"1\"}, {\"key\":\"x\",\"value\":\"2\"},"
        " {\"key\":\"n\",\"value\":3}, {\"key\":\"novalue\"} ] }");
    JsonPlayerPrefs prefs(Path());
    // The first of two equal keys wins, and the later one is dropped while loading. If it stayed
    // in the list, deleting "x" below would uncover the value 2.
    EXPECT_EQ(prefs.GetInt("x", 0), 1);
    // The bare number 3 is accepted as if it were the text "3".
    EXPECT_EQ(prefs.GetInt("n", 0), 3);
    // An entry without a value counts as present with empty text, so the default "d" is not used.
    EXPECT_EQ(prefs.GetString("novalue", "d"), "");
    prefs.DeleteKey("x");
    EXPECT_FALSE(prefs.HasKey("x"));
    // Duplicates, bare numbers and absent values are tolerated and do not count as damage, so no
    // copy is set aside.
    EXPECT_FALSE(std::filesystem::exists(Path() + ".damaged"));
}

TEST_F(JsonPlayerPrefsTest, DamagedFileIsKeptBesideItAndTheStoreStartsEmpty) {
    // The second field is how many entries survive loading. In the last case one element has no
    // key and one is not an object, so one of three is left, and the file still counts as damaged.
    struct Case {
        const char* text;
        size_t entries;
    } cases[] = {
        {"{\"playerPrefs\":[{\"key\":\"Language\",\"val", 0},  // cut short by a crash
        {"", 0},
        {"[1,2,3]", 0},
        {"{\"playerPrefs\":\"oops\"}", 0},
        {"{\"playerPrefs\":[{\"key\":\"ok\",\"value\":\"1\"},{\"value\":\"lost key\"},7]}", 1},
    };
    for (const auto& c : cases) {
        // Removes the copy from the previous case, so that the check below can only see one made
        // in this pass.
        std::filesystem::remove(Path() + ".damaged");
        WriteDisk(c.text);
        engine::LogCapture log;
        JsonPlayerPrefs prefs(Path());
        EXPECT_EQ(prefs.playerPrefs.size(), c.entries) << c.text;
        // An assertion that stops the test, because the next line indexes the first log line.
        ASSERT_EQ(log.Lines().size(), 1u) << c.text;
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
        EXPECT_EQ(engine::ReadFile(Path() + ".damaged").value_or("<none>"), c.text);
        // The next write replaces the damaged file; the kept copy stays.
        prefs.SetInt("TutorialToggle", 1);
        EXPECT_EQ(JsonPlayerPrefs(Path()).GetInt("TutorialToggle", 0), 1);
        EXPECT_EQ(engine::ReadFile(Path() + ".damaged").value_or("<none>"), c.text);
    }
}

TEST_F(JsonPlayerPrefsTest, FailedWriteKeepsOldFileAndMemoryAndTheNextWriteRetries) {
    JsonPlayerPrefs prefs(Path());
    prefs.SetInt("Fullscreen", 1);
    const std::string before = Disk();
    // Both faults strike before the rename, so the old file must stay whole and no temporary file
    // may remain.
    for (auto fault : {engine::WriteFault::OpenTemp, engine::WriteFault::WriteTemp}) {
        engine::SetWriteFault(fault);
        engine::LogCapture log;
        // In the second pass memory already holds 0, yet one log line is expected again: an
        // unchanged value still leads to a write attempt.
        prefs.SetInt("Fullscreen", 0);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(Path()));
        EXPECT_EQ(Disk(), before);
        // The default is 1, so a result of 0 can only come from the value kept in memory.
        EXPECT_EQ(prefs.GetInt("Fullscreen", 1), 0);
        EXPECT_FALSE(std::filesystem::exists(Path() + ".tmp"));
    }
    engine::SetWriteFault(engine::WriteFault::None);
    // A write puts out the whole store, so setting another key also carries the Fullscreen value
    // that failed to reach the disk.
    prefs.SetInt("VSync", 1);
    JsonPlayerPrefs reread(Path());
    EXPECT_EQ(reread.GetInt("Fullscreen", 1), 0);
    EXPECT_EQ(reread.GetInt("VSync", 0), 1);
}

TEST_F(JsonPlayerPrefsTest, CrashBetweenWriteAndRenameLeavesTheOldFile) {
    JsonPlayerPrefs prefs(Path());
    prefs.SetFloat("MasterVolume", 0.75f);
    const std::string before = Disk();
    // Stops the write when the temporary file is complete but has not yet taken the old file's
    // place.
    engine::SetWriteFault(engine::WriteFault::BeforeRename);
    prefs.SetFloat("MasterVolume", 0.25f);
    engine::SetWriteFault(engine::WriteFault::None);
    EXPECT_EQ(Disk(), before);
    EXPECT_TRUE(std::filesystem::exists(Path() + ".tmp"));  // what the crash left behind
    // The next run reads the old file, and its first write replaces the leftover.
    JsonPlayerPrefs next(Path());
    EXPECT_EQ(next.GetFloat("MasterVolume", 0), 0.75f);
    next.SetInt("inputMode", 1);
    EXPECT_FALSE(std::filesystem::exists(Path() + ".tmp"));
    EXPECT_EQ(JsonPlayerPrefs(Path()).GetInt("inputMode", 0), 1);
}

TEST_F(JsonPlayerPrefsTest, UnwritableFolderLogsOnceAndPlaysOnInMemory) {
    // A plain file takes the name that the path below needs for a folder, so that folder cannot be
    // created and the write must fail.
    ASSERT_TRUE(engine::WriteFileAtomic(folder_ + "/blocker", "a file where a folder should be"));
    JsonPlayerPrefs prefs(folder_ + "/blocker/Preferences.json");
    engine::LogCapture log;
    prefs.SetInt("GraphicsQuality", 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    // The default differs from the value set, so 1 proves that the store still serves it from
    // memory.
    EXPECT_EQ(prefs.GetInt("GraphicsQuality", 2), 1);
}

}  // namespace
}  // namespace game
