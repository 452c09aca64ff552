// Which scene a campaign starts in from the main menu: the tutorial for a new campaign while the
// tutorial switch is on (as it is on a first start), the desk otherwise, and never the tutorial for a
// continued campaign.
#include <gtest/gtest.h>

#include "engine/PlayerPrefs.h"
#include "engine/UIWidgets.h"
#include "game/campaign/MainMenu.h"
#include "game/campaign/Menu.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/Save.h"
#include "game/presentation/Settings.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

using namespace game;
using testing_support::Harness;

namespace {

// FirstStart keeps whatever Save stored while the scene loaded, On and Off write the preference
// directly, and SwitchedOffInSettings goes through the Settings component's own handler. The last
// one proves that the settings screen and the menu agree on the same key.
enum class Toggle { FirstStart, On, Off, SwitchedOffInSettings };
enum class Start { NewCampaign, Continue, AlternativeMenuNew };

struct EntryCase {
    const char* name;
    Toggle toggle;
    Start start;
    const char* scene;
};

// Each table row runs on its own freshly loaded menu scene, so a preference set by one row's
// switch is not left in the scene of the next.
class NewCampaignEntry : public game::testing::TempDataFolder,
                         public ::testing::WithParamInterface<EntryCase> {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        // The harness is built after the base set-up and released before the base tear-down, so it
        // lives wholly inside the base fixture's span.
        h = std::make_unique<Harness>();
        // Stand-ins for the two scenes a campaign can start in; the services survive the load.
        h->WriteScene("Game", R"({"objects": [{"name": "Desk Marker"}]})");
        h->WriteScene("Tutorial", R"({"objects": [{"name": "Tutorial Marker"}]})");
        h->LoadScene(R"({"objects": [
          {"name": "Services", "components": [{"type": "Save"}]},
          {"name": "Menu Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "Menu"}]},
          {"name": "Alternative", "components": [{"type": "MainMenu"}]},
          {"name": "Settings", "components": [{"type": "Settings"}]}]})",
                     "MainMenu");
        // The test body reads Save::instance and Menu::instance at once, so both components must
        // have come up by the end of this step.
        h->Step();
    }
    void TearDown() override {
        h.reset();
        TempDataFolder::TearDown();
    }
    std::unique_ptr<Harness> h;
};

}  // namespace

TEST_P(NewCampaignEntry, StartsInTheRightScene) {
    const EntryCase& c = GetParam();
    JsonPlayerPrefs& prefs = Save::instance->PlayerPrefs;
    switch (c.toggle) {
        case Toggle::FirstStart:
            break;  // Save wrote the first-start value itself
        case Toggle::On:
            prefs.SetInt(FileKeys::TutorialToggle.name, 1);
            break;
        case Toggle::Off:
            prefs.SetInt(FileKeys::TutorialToggle.name, 0);
            break;
        case Toggle::SwitchedOffInSettings: {
            // The engine:: prefix picks the widget, because a bare Toggle here means the enum
            // above. The handler gets the address of a local, which lives until the end of this
            // case block.
            engine::Toggle off;
            off.isOn = false;
            engine::GameObject::Find("Settings")
                ->GetComponent<Settings>()
                ->Settings_GamePlay_ChangeTutorialToggle(&off);
            break;
        }
    }
    switch (c.start) {
        case Start::NewCampaign:
            // Through Menu a new campaign takes two calls, NewGame and then SelectDifficulty,
            // whereas the MainMenu route below makes just one.
            Menu::instance->NewGame();
            Menu::instance->SelectDifficulty(1);
            break;
        case Start::Continue:
            Menu::instance->Continue();
            break;
        case Start::AlternativeMenuNew:
            engine::GameObject::Find("Alternative")->GetComponent<MainMenu>()->NewGame();
            break;
    }
    // Half a second of stepping gives the scene change time to finish before the active scene's
    // name is compared.
    h->StepSeconds(0.5f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), c.scene);
    if (c.start != Start::Continue) {
        // The fallback of -1 differs from the expected 0, so a key that was never written fails
        // the check too.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(EngineKeys::LoadGame.name, -1), 0)
            << "a new campaign either way";
    }
}

// The closing lambda turns each row's name into the test's suffix, for example
// Table/NewCampaignEntry.StartsInTheRightScene/toggleOnNewGame. Names must therefore be unique and
// hold no spaces or dashes. The continue row keeps the tutorial switch on, so its expected "Game"
// cannot be explained by the switch being off.
INSTANTIATE_TEST_SUITE_P(
    Table, NewCampaignEntry,
    ::testing::Values(EntryCase{"firstStartNewGame", Toggle::FirstStart, Start::NewCampaign, "Tutorial"},
                      EntryCase{"toggleOnNewGame", Toggle::On, Start::NewCampaign, "Tutorial"},
                      EntryCase{"toggleOffNewGame", Toggle::Off, Start::NewCampaign, "Game"},
                      EntryCase{"settingsSwitchedItOff", Toggle::SwitchedOffInSettings, Start::NewCampaign,
                                "Game"},
                      EntryCase{"continueNeverEntersIt", Toggle::On, Start::Continue, "Game"},
                      EntryCase{"alternativeMenuToggleOn", Toggle::On, Start::AlternativeMenuNew, "Tutorial"},
                      EntryCase{"alternativeMenuToggleOff", Toggle::Off, Start::AlternativeMenuNew, "Game"}),
    [](const auto& c) { return std::string(c.param.name); });
