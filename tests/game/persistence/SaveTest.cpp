/*
 * Loads a menu scene with a Save component and checks the two stores it deals with:
 * Preferences.json, through its PlayerPrefs member, and the engine::PlayerPrefs key DATA, which
 * marks a campaign that can be continued. SaveManager sets that marker on a save, CurrentGameReset
 * clears it, and a quit or engine shutdown writes out what is pending. Save::instance is set when
 * the menu loads and survives scene changes, so a test loads the menu before using it.
 */
#include "game/persistence/Save.h"

#include <gtest/gtest.h>

#include "engine/PlayerPrefs.h"
#include "game/persistence/GameData.h"
#include "game/persistence/SaveManager.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

namespace game {
namespace {

// Every load of this scene creates another Save object, which is how the tests get a second copy.
const char* const kMenu =
    R"({"name": "Menu", "objects": [{"name": "Save", "components": [{"type": "Save"}]}]})";

class SaveTest : public testing::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        harness_ = std::make_unique<testing_support::Harness>();
        harness_->WriteScene("Menu", kMenu);
        harness_->WriteScene("Other", R"({"name": "Other", "objects": []})");
    }
    void TearDown() override {
        harness_.reset();
        TempDataFolder::TearDown();
    }
    std::string Prefs() const { return engine::ReadFile(File("Preferences.json")).value_or("<missing>"); }
    std::unique_ptr<testing_support::Harness> harness_;
};

TEST_F(SaveTest, FirstRunWritesFirstTimeThenTutorialToggle) {
    engine::SceneManager::LoadNow("Menu");
    ASSERT_NE(Save::instance, nullptr);
    EXPECT_EQ(Save::instance->savePath, File("Preferences.json"));
    // Entries stand in the order in which they were first set, so the text also proves that
    // firstTime was set before TutorialToggle.
    EXPECT_EQ(Prefs(),
              "{\"playerPrefs\":[{\"key\":\"firstTime\",\"value\":\"0\"},"
              "{\"key\":\"TutorialToggle\",\"value\":\"1\"}]}\n");
}

TEST_F(SaveTest, LaterRunsKeepThePlayersChoices) {
    // Has to be on disk before the scene loads, since Save reads its preferences then.
    ASSERT_TRUE(engine::WriteFileAtomic(File("Preferences.json"),
                                        "{\"playerPrefs\":[{\"key\":\"firstTime\",\"value\":\"0\"},{\"key\":"
                                        "\"TutorialToggle\",\"value\":\"0\"}]}\n"));
    engine::SceneManager::LoadNow("Menu");
    // The default is 1, the same as the first-run value, so 0 must come from the file.
    EXPECT_EQ(Save::instance->PlayerPrefs.GetInt("TutorialToggle", 1), 0);
}

TEST_F(SaveTest, SurvivesSceneChangesAndALaterCopyStaysInert) {
    engine::SceneManager::LoadNow("Menu");
    Save* first = Save::instance;
    first->PlayerPrefs.SetInt("Language", 4);
    engine::SceneManager::LoadNow("Other");
    EXPECT_EQ(Save::instance, first);
    engine::SceneManager::LoadNow("Menu");  // brings a second copy
    EXPECT_EQ(Save::instance, first);
    auto copies = engine::GameObject::FindObjectsOfType<Save>();
    ASSERT_EQ(copies.size(), 2u);
    // Picks the copy that is not the first one without relying on the order of the search result.
    Save* second = copies[0] == first ? copies[1] : copies[0];
    // An empty path shows that the later copy did not set itself up against the preferences file.
    EXPECT_TRUE(second->savePath.empty());
    EXPECT_EQ(first->PlayerPrefs.GetInt("Language", 0), 4);
}

// The marker follows the campaign: set by its first save (so a crash before any quit still offers
// Continue), kept by a quit, cleared by a reset, and never set by quitting alone.
TEST_F(SaveTest, TheCampaignsFirstSaveSetsTheMarkerAndResetClearsIt) {
    engine::SceneManager::LoadNow("Menu");
    Save& save = *Save::instance;
    // Quits with no campaign saved; writing a marker here would offer Continue on a fresh install.
    save.OnApplicationQuit();
    EXPECT_EQ(engine::PlayerPrefs::GetString("DATA"), "") << "a fresh install has no campaign to continue";

    auto* saver = engine::SceneManager::CreateObject("Saver")->AddComponent<SaveManager>();
    GameData day;
    day.Day = 3;
    saver->SaveGame(day);
    engine::PlayerPrefs::Reload();  // as after a crash: only what reached the disk counts
    EXPECT_EQ(engine::PlayerPrefs::GetString("DATA"), "{\"YourSettlerIds\":[]}");

    save.PlayerPrefs.SetString("LastPlanetId", "7");
    save.OnApplicationQuit();
    EXPECT_EQ(engine::PlayerPrefs::GetString("DATA"), "{\"YourSettlerIds\":[]}");
    // SetString wrote the key at once and quitting keeps it; the reset below is what removes it.
    EXPECT_NE(Prefs().find("LastPlanetId"), std::string::npos);

    save.CurrentGameReset();
    EXPECT_EQ(engine::PlayerPrefs::GetString("DATA"), "");
    EXPECT_EQ(Prefs().find("LastPlanetId"), std::string::npos);  // written at once
    // The reset clears the marker and the campaign's preference but leaves the saved record itself
    // in the store.
    EXPECT_EQ(engine::PlayerPrefs::GetString("GAMEDATA"), day.ToJson());
    EXPECT_FALSE(save.Game.YourSettlerIds.has_value());
    save.OnApplicationQuit();
    EXPECT_EQ(engine::PlayerPrefs::GetString("DATA"), "") << "a given-up campaign stays given up";
}

TEST_F(SaveTest, EngineShutdownCountsAsQuitting) {
    engine::SceneManager::LoadNow("Menu");
    engine::PlayerPrefs::SetString("DATA", "{\"YourSettlerIds\":[\"a\"]}");
    Save::instance->Game.SetYourSettlerIds({"b"});
    // DeleteKey changes memory only, so the key can be gone from the file at the end only if
    // shutdown saved the preferences.
    Save::instance->PlayerPrefs.DeleteKey("TutorialToggle");
    // Shuts the engine down and destroys the Save object, so the instance may not be used after
    // this; the static store can still be read.
    harness_.reset();
    EXPECT_EQ(Save::instance, nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetString("DATA"), "{\"YourSettlerIds\":[\"b\"]}");
    EXPECT_EQ(Prefs().find("TutorialToggle"), std::string::npos);
}

TEST_F(SaveTest, MarkerRecordReadsItsArrayOrStaysFresh) {
    engine::PlayerPrefs::SetString("DATA", "{\"YourSettlerIds\":[\"a\",\"b\"]}");
    EXPECT_EQ(GameData2::FromStore().GetYourSettlerIds({}), (std::vector<std::string>{"a", "b"}));
    // No text, text that is not JSON, an array instead of an object, and a field that is not an
    // array all leave the list unset, so the caller's default comes back.
    for (const char* text : {"", "garbage", "[]", "{\"YourSettlerIds\":5}"}) {
        engine::PlayerPrefs::SetString("DATA", text);
        EXPECT_EQ(GameData2::FromStore().GetYourSettlerIds({"default"}),
                  (std::vector<std::string>{"default"}))
            << text;
    }
    GameData2 g;
    g.SetYourSettlerIds({"x"});
    g.Save();
    EXPECT_EQ(engine::PlayerPrefs::GetString("DATA"), "{\"YourSettlerIds\":[\"x\"]}");
}

}  // namespace
}  // namespace game
