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
            std::string shown;
            for (auto* t : engine::GameObject::FindObjectsOfType<engine::Text>())
                if (t->gameObject().activeInHierarchy()) shown += t->text;
            for (auto* t : engine::GameObject::FindObjectsOfType<engine::TextRenderer>())
                if (t->gameObject().activeInHierarchy()) shown += t->text;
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

}  // namespace
