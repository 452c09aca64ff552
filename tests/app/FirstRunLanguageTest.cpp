// A first start in any scene: the preference file holds its two first-run entries only, and the
// scene still speaks the edition's language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/UI.h"
#include "game/content/Language.h"
#include "game/content/ShippedContent.h"
#include "game/persistence/Save.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

using namespace game;

namespace {

bool HasChinese(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0xE4 && c <= 0xE9) return true;  // lead bytes of the common CJK block
    return false;
}

class FirstRun : public game::testing::TempDataFolder {};

// Every text the scene shows on active objects, joined.
std::string ShownText() {
    std::string shown;
    for (auto* t : engine::GameObject::FindObjectsOfType<engine::Text>())
        if (t->gameObject().activeInHierarchy()) shown += t->text + "\n";
    for (auto* t : engine::GameObject::FindObjectsOfType<engine::TextRenderer>())
        if (t->gameObject().activeInHierarchy()) shown += t->text + "\n";
    return shown;
}

// The pin lasts the process; each test leaves it as it found it.
struct RunLanguage {
    explicit RunLanguage(int index) { PinRunLanguage(index); }
    ~RunLanguage() { PinRunLanguage(std::nullopt); }
};

TEST_F(FirstRun, EveryStartSceneWritesOnlyTheFirstRunEntriesAndSpeaksTheEditionsLanguage) {
    ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    for (const char* scene : {"MainMenu", "Shop", "Map"}) {
        SCOPED_TRACE(scene);
        std::filesystem::remove_all(folder_);
        {
            testing_support::Harness h(1280, 720, false, 3);
            engine::SceneManager::SetSceneDir("");
            engine::SceneManager::SetTemplateDir("");
            engine::SceneManager::LoadNow(scene);
            h.StepSeconds(1.5f);
            EXPECT_EQ(CurrentLanguage(), 4);
            const std::string shown = ShownText();
            EXPECT_TRUE(HasChinese(shown)) << shown;
        }
        std::ifstream in(File("Preferences.json"));
        std::stringstream text;
        text << in.rdbuf();
        const auto prefs = nlohmann::json::parse(text.str());
        ASSERT_EQ(prefs["playerPrefs"].size(), 2u) << prefs.dump();
        EXPECT_EQ(prefs["playerPrefs"][0]["key"], "firstTime");
        EXPECT_EQ(prefs["playerPrefs"][1]["key"], "TutorialToggle");
    }
}

// A run started for a language shows it in every scene, and the desk's writer stores it, even over a
// file an earlier run left in another language.
TEST_F(FirstRun, ARunLanguageIsShownInEverySceneAndStored) {
    ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    struct Case {
        int language;
        const char* play;  // the menu's new-game button
    } cases[] = {{0, "New Game"}, {4, "新游戏"}, {5, "新遊戲"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::ofstream(File("Preferences.json"))
            << R"({"playerPrefs":[{"key":"Language","value":"6","type":"int"}]})";
        RunLanguage pin(c.language);
        testing_support::Harness h(1280, 720, false, 3);
        engine::SceneManager::SetSceneDir("");
        engine::SceneManager::SetTemplateDir("");
        for (const char* scene : {"MainMenu", "Shop", "Map", "Game"}) {
            SCOPED_TRACE(scene);
            engine::SceneManager::LoadNow(scene);
            h.StepSeconds(1.5f);
            EXPECT_EQ(CurrentLanguage(), c.language);
            const std::string shown = ShownText();
            EXPECT_EQ(HasChinese(shown), c.language != 0) << shown;
            if (std::string(scene) == "MainMenu") {
                EXPECT_NE(shown.find(c.play), std::string::npos) << shown;
            }
        }
        ASSERT_NE(Save::instance, nullptr);
        EXPECT_EQ(Save::instance->PlayerPrefs.GetInt("Language", -1), c.language);
    }
}

}  // namespace
