#include "game/persistence/SaveManager.h"

#include <gtest/gtest.h>

#include <filesystem>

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
        TempDataFolder::SetUp();
        harness_ = std::make_unique<testing_support::Harness>();
        manager_ = engine::SceneManager::CreateObject("Saver")->AddComponent<SaveManager>();
    }
    void TearDown() override {
        harness_.reset();
        TempDataFolder::TearDown();
    }
    std::unique_ptr<testing_support::Harness> harness_;
    SaveManager* manager_ = nullptr;
};

TEST_F(SaveManagerTest, StoredRecordComesBackAfterARestart) {
    ASSERT_EQ(SaveManager::Instance, manager_);
    GameData d;
    d.Day = 4;
    d.Money = 512.25f;
    d.PhoneNumbers = {"-", "555-0199"};
    d.HumanSpriteIndex = {1, 2};
    d.HumanOrders = d.HumanMessageIndex = d.HumanItemIndex = d.HumanSoundIndex = {0, 1};
    manager_->SaveGame(d);
    EXPECT_EQ(engine::PlayerPrefs::GetString("GAMEDATA"), d.ToJson());
    engine::PlayerPrefs::Reload();
    engine::LogCapture log;
    auto back = manager_->LoadGame();
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == d);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveManagerTest, MissingRecordIsReportedWithTheLegacyPath) {
    EXPECT_EQ(manager_->filePath, engine::DataFolder::FilePath("save.dat"));
    engine::LogCapture log;
    EXPECT_FALSE(manager_->LoadGame());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "Save file not found in " + manager_->filePath);
    EXPECT_FALSE(std::filesystem::exists(manager_->filePath));
}

TEST_F(SaveManagerTest, UnreadableRecordIsKeptSoTheNextSaveCannotDestroyIt) {
    for (const char* text : {"{\"Day\":7,\"Money\":12", "[1,2,3]"}) {
        engine::PlayerPrefs::SetString("GAMEDATA", text);
        {
            engine::LogCapture log;
            EXPECT_FALSE(manager_->LoadGame());
            EXPECT_TRUE(log.Contains("Save file not found in " + manager_->filePath));
            EXPECT_TRUE(log.Contains(SaveManager::kDamagedKey));
        }
        EXPECT_EQ(engine::PlayerPrefs::GetString(SaveManager::kDamagedKey), text);
        manager_->SaveGame(GameData{});  // a new campaign's first save
        engine::PlayerPrefs::Reload();
        EXPECT_EQ(engine::PlayerPrefs::GetString(SaveManager::kDamagedKey), text);
        EXPECT_TRUE(manager_->LoadGame());
    }
}

TEST_F(SaveManagerTest, IncompleteRecordLoadsWithOneWarning) {
    GameData d;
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

TEST_F(SaveManagerTest, SecondManagerDestroysItself) {
    auto* second = engine::SceneManager::CreateObject("Saver2")->AddComponent<SaveManager>();
    EXPECT_EQ(SaveManager::Instance, manager_);
    EXPECT_TRUE(second->IsDestroying());
    harness_->Step();
    EXPECT_EQ(SaveManager::Instance, manager_);
}

}  // namespace
}  // namespace game
