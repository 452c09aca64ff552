/*
 * Runs SaveManager inside an engine harness and follows a GameData record from SaveGame, through
 * the engine::PlayerPrefs key GAMEDATA, back out of LoadGame. Damage is made by changing the
 * stored text, after which LoadGame may turn to the store's backup, keep the bad text under
 * kDamagedKey and log what it did. PlayerPrefs is static state shared by the manager and the
 * tests; Reload makes it read the disk again, as a restart would. The DATA marker behind
 * HasCampaign and the rule of one live manager are covered too.
 */
#include "game/persistence/SaveManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "game/persistence/GameData.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

namespace game {
namespace {

class SaveManagerTest : public testing::TempDataFolder {
  protected:
    void SetUp() override {
        // The folder is set up before the harness and torn down after it, because the engine's
        // objects read and write there, even while shutting down.
        TempDataFolder::SetUp();
        harness_ = std::make_unique<testing_support::Harness>();
        manager_ = engine::SceneManager::CreateObject("Saver")->AddComponent<SaveManager>();
    }
    void TearDown() override {
        harness_.reset();
        TempDataFolder::TearDown();
    }
    std::unique_ptr<testing_support::Harness> harness_;
    // Not owned here: the component belongs to the Saver object and must not be used once harness_
    // is reset.
    SaveManager* manager_ = nullptr;
};

TEST_F(SaveManagerTest, StoredRecordComesBackAfterARestart) {
    ASSERT_EQ(SaveManager::Instance, manager_);
    GameData d;
    d.Day = 4;
    d.Money = 512.25f;
    d.PhoneNumbers = {"-", "555-0199"};
    d.HumanSpriteIndex = {1, 2};
    // These four lists get two entries each, like PhoneNumbers and HumanSpriteIndex. The load
    // below must log nothing, and lists of unequal length can bring a warning.
    d.HumanOrders = d.HumanMessageIndex = d.HumanItemIndex = d.HumanSoundIndex = {0, 1};
    manager_->SaveGame(d);
    EXPECT_EQ(engine::PlayerPrefs::GetString("GAMEDATA"), d.ToJson());
    // Drops what is in memory, so the record that comes back has to have reached the disk.
    engine::PlayerPrefs::Reload();
    engine::LogCapture log;
    auto back = manager_->LoadGame();
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == d);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveManagerTest, MissingRecordNamesWhereItWasLookedFor) {
    EXPECT_EQ(manager_->filePath, engine::DataFolder::FilePath("save.dat"));
    engine::LogCapture log;
    EXPECT_FALSE(manager_->LoadGame());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "Save file not found in " +
                                       engine::DataFolder::FilePath("PlayerPrefs.json") +
                                       " (\"GAMEDATA\", nor in its backup)");
    // The path is only held in the field; looking for a record must not create that file.
    EXPECT_FALSE(std::filesystem::exists(manager_->filePath));
}

TEST_F(SaveManagerTest, UnreadableRecordIsKeptSoTheNextSaveCannotDestroyIt) {
    // The first text is cut short and does not parse; the second is valid JSON but an array where
    // an object is needed.
    for (const char* text : {"{\"Day\":7,\"Money\":12", "[1,2,3]"}) {
        engine::PlayerPrefs::SetString("GAMEDATA", text);
        std::filesystem::remove(File(engine::PlayerPrefs::kBackupName));  // nothing to fall back to
        {
            engine::LogCapture log;
            EXPECT_FALSE(manager_->LoadGame());
            EXPECT_TRUE(log.Contains("Save file not found in "));
            EXPECT_TRUE(log.Contains(SaveManager::kDamagedKey));
        }
        EXPECT_EQ(engine::PlayerPrefs::GetString(SaveManager::kDamagedKey), text);
        manager_->SaveGame(GameData{});  // a new campaign's first save
        engine::PlayerPrefs::Reload();
        // The bad text sits under a key of its own, so saving over GAMEDATA leaves it alone, even
        // after a reread from disk.
        EXPECT_EQ(engine::PlayerPrefs::GetString(SaveManager::kDamagedKey), text);
        EXPECT_TRUE(manager_->LoadGame());
    }
}

TEST_F(SaveManagerTest, IncompleteRecordLoadsWithOneWarning) {
    GameData d;
    // Three items with a single x position make the lists disagree. The record still loads with
    // its three ids, at the price of one warning.
    d.ItemIds = {1, 2, 3};
    d.ItemPositionsX = {0};
    manager_->SaveGame(d);
    engine::LogCapture log;
    auto back = manager_->LoadGame();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ItemIds.size(), 3u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
}

namespace {

// The store file on disk with the record's text replaced, as damage inside a valid store leaves it.
void DamageStoredRecord(const std::string& text) {
    // Edits the file directly, because a write through PlayerPrefs would also move the present
    // file into the backup. Reload then brings the changed text into memory.
    const std::string path = engine::DataFolder::FilePath(engine::PlayerPrefs::kFileName);
    auto doc = nlohmann::json::parse(engine::ReadFile(path).value());
    doc["GAMEDATA"]["value"] = text;
    ASSERT_TRUE(engine::WriteFileAtomic(path, doc.dump()));
    engine::PlayerPrefs::Reload();
}

// Empty both when the backup has no such key and when its text does not parse, so callers assert
// on the result before they read a field.
std::optional<GameData> BackupRecord() {
    auto text = engine::PlayerPrefs::GetBackupString("GAMEDATA");
    return text ? GameData::FromJson(*text) : std::nullopt;
}

}  // namespace

// A record that cannot be read gives way to the backup's; the backup stays the good generation
// through every write until a good record has been saved again.
TEST_F(SaveManagerTest, UnreadableRecordFallsBackToTheBackupAndKeepsIt) {
    // Three ways to be unreadable: text cut short, a number beyond the range of a double (about
    // 1.8e308), and a wrong closing bracket.
    for (const char* damage : {"{\"Day\":5,\"Mon", "{\"Day\":5,\"Money\":1e400}", "{\"Dby\":5]"}) {
        SCOPED_TRACE(damage);
        GameData good;
        good.Day = 5;
        good.Money = 80;
        manager_->SaveGame(good);
        engine::PlayerPrefs::SetString("turn", damage);  // the good generation becomes the backup
        DamageStoredRecord(damage);

        engine::LogCapture log;
        auto back = manager_->LoadGame();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Day, 5);
        EXPECT_EQ(back->Money, 80);
        EXPECT_TRUE(log.Contains("previous save"));
        EXPECT_FALSE(log.Contains("Save file not found"));
        // Falling back to the backup does not discard the bad text; it is kept as well.
        EXPECT_EQ(engine::PlayerPrefs::GetString(SaveManager::kDamagedKey), damage);

        // Scenes write other keys before the day is saved; none of them may rotate the damage in.
        engine::PlayerPrefs::SetInt("LoadGame", 0);
        engine::PlayerPrefs::SetInt("ShopMode", 2);
        // Rereads the disk, so the checks below see the backup as a restarted game would find it.
        engine::PlayerPrefs::Reload();
        ASSERT_TRUE(BackupRecord());
        EXPECT_EQ(BackupRecord()->Day, 5);
        EXPECT_TRUE(manager_->LoadGame()) << "a restart before the next save still finds the campaign";

        back->Day = 6;
        manager_->SaveGame(*back);
        // SaveGame puts the Day 6 record in the store file; it takes one more write to move that
        // generation into the backup.
        engine::PlayerPrefs::SetInt("LoadGame", 1);
        ASSERT_TRUE(BackupRecord());
        EXPECT_EQ(BackupRecord()->Day, 6) << "after a good save the backup moves on again";
    }
}

// A field of the wrong type or beyond its range costs that field only: one warning naming it, the
// text kept, and the backup held as above.
TEST_F(SaveManagerTest, DamagedFieldsCostOnlyThemselvesWithOneLineEach) {
    GameData older;
    older.Day = 3;
    manager_->SaveGame(older);
    // This write moves the Day 3 record into the backup before the stored one is damaged.
    engine::PlayerPrefs::SetInt("LoadGame", 1);
    // Day is text instead of a number, and 1e39 exceeds the largest float, about 3.4e38.
    // CustomerCount is the largest 32-bit int, so it fits the type but not the range accepted for
    // the field. TrashItem is sound and must keep its 4.
    const std::string text = R"({"Day":"5","Money":1e39,"TrashItem":4,"CustomerCount":2147483647})";
    DamageStoredRecord(text);
    engine::LogCapture log;
    auto back = manager_->LoadGame();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Day, 0);
    EXPECT_EQ(back->Money, 0);
    EXPECT_EQ(back->CustomerCount, 0);
    EXPECT_EQ(back->TrashItem, 4);
    for (const char* field : {"Day", "Money", "CustomerCount"}) {
        int lines = 0;
        // Adds 1 for each line with the phrase, so a field reported twice fails just as one left
        // out does.
        for (const auto& l : log.Lines())
            lines += l.text.find(std::string("field ") + field + " is damaged") != std::string::npos;
        EXPECT_EQ(lines, 1) << field;
    }
    EXPECT_EQ(engine::PlayerPrefs::GetString(SaveManager::kDamagedKey), text);
    // An ordinary write after a partly damaged load must not push that record into the backup,
    // which has to stay at Day 3.
    engine::PlayerPrefs::SetInt("LoadGame", 0);
    ASSERT_TRUE(BackupRecord());
    EXPECT_EQ(BackupRecord()->Day, 3);
}

TEST_F(SaveManagerTest, AFailedCopyOfTheDamagedRecordIsNotReportedAsKept) {
    engine::PlayerPrefs::SetString("GAMEDATA", "{\"Day\":7,");
    // Set after the record is stored, so the write that fails is the copy to kDamagedKey and not
    // the setup.
    engine::SetWriteFault(engine::WriteFault::OpenTemp);  // a full disk
    engine::LogCapture log;
    EXPECT_FALSE(manager_->LoadGame());
    EXPECT_FALSE(log.Contains("kept under")) << log.Joined();
    EXPECT_TRUE(log.Contains("keeping a copy of it failed")) << log.Joined();
}

TEST_F(SaveManagerTest, SavingSetsTheContinueMarkerOnce) {
    EXPECT_FALSE(SaveManager::HasCampaign());
    // A DATA key with empty text counts as no campaign, so the save below still has to write the
    // marker.
    engine::PlayerPrefs::SetString("DATA", "");
    manager_->SaveGame(GameData{});
    EXPECT_EQ(engine::PlayerPrefs::GetString("DATA"), "{\"YourSettlerIds\":[]}");
    EXPECT_TRUE(SaveManager::HasCampaign());
    // A marker that already lists something must not be reset to the empty list by a later save.
    engine::PlayerPrefs::SetString("DATA", "{\"YourSettlerIds\":[\"x\"]}");
    manager_->SaveGame(GameData{});
    EXPECT_EQ(engine::PlayerPrefs::GetString("DATA"), "{\"YourSettlerIds\":[\"x\"]}") << "kept as it is";
}

TEST_F(SaveManagerTest, SecondManagerDestroysItself) {
    auto* second = engine::SceneManager::CreateObject("Saver2")->AddComponent<SaveManager>();
    EXPECT_EQ(SaveManager::Instance, manager_);
    EXPECT_TRUE(second->IsDestroying());
    // Lets the engine finish destroying the second object; its end must not clear the Instance
    // that belongs to the first.
    harness_->Step();
    EXPECT_EQ(SaveManager::Instance, manager_);
}

}  // namespace
}  // namespace game
