/*
 * Builds a small desk scene from JSON text and checks the rules a working day runs by: open
 * counter slots, desk size, introductions, the clock, satisfaction, opening money and game over. A
 * test that continues a campaign writes the preferences and the saved record first and loads the
 * scene afterwards, because the day is set up from them during the load. Components are then
 * reached through their static Instance pointers, which are read again after a further load.
 * Preferences and timeScale outlive a scene, so tests with several loads set them afresh in
 * between.
 */
#include <gtest/gtest.h>

#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/content/Configurator.h"
#include "game/deskday/Calendar.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Journal.h"
#include "game/deskday/Timer.h"
#include "game/persistence/SaveManager.h"
#include "game/presentation/CameraController.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

using namespace game;
using engine::PlayerPrefs;
using testing_support::Harness;

namespace {

// Stands in for the money bundle: remembers the amounts it was given.
class BundleProbe : public engine::Behaviour {
  public:
    // Static, so a test can read the amounts without first finding the bundle in the scene; SetUp
    // empties it, or sums from an earlier test would remain.
    static inline std::vector<int> amounts;
    void ShowMoney(int a) { amounts.push_back(a); }
    static void Describe(engine::Fields<BundleProbe>& f) { f.Method("ShowMoney", &BundleProbe::ShowMoney); }
};
CLAIMDESK_COMPONENT(BundleProbe);

// Defaults describe the plain desk; with designated initialisers a test names just the values it
// is about.
struct DeskOptions {
    int maxHumans = 4;
    float tableMode = 0;
    float dayTime = 30;
    float addingMoney = 50;
    bool ignoreHouse = false;
};

// Fills the scene text with printf conversions, so the arguments must keep the order of the
// placeholders: slots, table mode, the house flag as a JSON word, then day length and money. The
// last two go to the difficulty entry with id 2, the one these tests play on.
std::string DeskScene(const DeskOptions& o) {
    // The finished text has to fit in here: snprintf cuts off what does not, and the JSON would
    // then be incomplete.
    char buf[4096];
    std::snprintf(buf, sizeof buf, R"({"name": "Desk", "objects": [
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}, {"type": "CameraController", "Limit": 2}]},
  {"name": "Saves", "components": [{"type": "SaveManager"}, {"type": "StatisticManager"}]},
  {"name": "Calendar", "components": [{"type": "Calendar"}], "children": [{"name": "Back"},
     {"name": "Label", "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "Text"}]}]},
  {"name": "Clock", "components": [{"type": "Timer"}], "children": [{"name": "Bell"},
     {"name": "Display", "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "Text"}]}]},
  {"name": "Journal", "components": [{"type": "Journal", "Mark": "Journal/Mark"}], "children": [{"name": "Mark", "active": false}]},
  {"name": "Money Pos", "position": [1, 1, 0]},
  {"name": "Desks", "children": [{"name": "D0", "active": false}, {"name": "D1", "active": false},
                                 {"name": "D2", "active": false}, {"name": "D3", "active": false}]},
  {"name": "Speakers", "children": [{"name": "Security", "active": false}, {"name": "Homeless", "active": false},
                                    {"name": "Marketeer", "active": false}]},
  {"name": "Over", "active": false, "children": [
     {"name": "Reason", "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "Text"}, {"type": "Configurator", "Type": 6}]}]},
  {"name": "Manager", "components": [{"type": "GameManager", "MaxHumanCount": %d, "TableMode": %g, "IgnoreHouse": %s,
     "PayMoneyObject": "Bundle", "MoneyPos": "Money Pos", "GameOverScreen": "Over", "GameOverReason": "Over/Reason",
     "TableObjects": ["Desks/D0", "Desks/D1", "Desks/D2", "Desks/D3"],
     "Security": "Speakers/Security", "Homeless": "Speakers/Homeless", "Marketeer": "Speakers/Marketeer",
     "DifficultyGenerators": [{"id": 0}, {"id": 1}, {"id": 2, "NewDayTime": %g, "NewDayAddingMoney": %g}, {"id": 3}]}]}
]})",
                  o.maxHumans, o.tableMode, o.ignoreHouse ? "true" : "false", o.dayTime, o.addingMoney);
    return buf;
}

// Gives a test its own data folder and harness. The folder is prepared before the harness is made
// and removed after the harness is gone, so a running engine has it for its whole life.
class DeskDay : public game::testing::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        BundleProbe::amounts.clear();
        h = std::make_unique<Harness>();
        h->WriteTemplate("Bundle", R"({"name": "Bundle", "components": [{"type": "BundleProbe"}]})");
    }
    void TearDown() override {
        h.reset();
        // A game over leaves timeScale at 0 and one test runs at 8; without the reset the next
        // test would start at that speed.
        engine::Time::timeScale = 1;
        TempDataFolder::TearDown();
    }
    // Continues a campaign whose record says the last finished day was day - 1.
    void ContinueOnDay(int day, float nextDayMoney = 0, int noMoneyLeftDays = 0) {
        GameData g;
        // The record holds the last finished day, and loading moves on by one: ContinueOnDay(5)
        // stores 4 and the calendar then shows 5.
        g.Day = day - 1;
        g.NextDayMoney = nextDayMoney;
        g.NoMoneyLeftDay = noMoneyLeftDays;
        PlayerPrefs::SetString("GAMEDATA", g.ToJson());
        PlayerPrefs::SetInt("LoadGame", 1);
    }
    // The single step after loading lets the components start. The result belongs to the newly
    // loaded scene, so callers replace the pointer they held before.
    GameManager* Load(const DeskOptions& o = {}) {
        h->LoadScene(DeskScene(o));
        h->Step();
        return GameManager::Instance;
    }
    std::unique_ptr<Harness> h;
};

}  // namespace

TEST_F(DeskDay, CounterSlotsFollowTheDayAndTheScene) {
    // Days 1 and 2 open one slot, days 3 and 4 two, and from day 5 on four, but no more than the
    // scene has: day 5 with three slots gives 3, day 3 with one gives 1.
    struct Case {
        int day, maxHumans, expected;
    } cases[] = {{1, 4, 1}, {2, 4, 1}, {3, 4, 2}, {4, 4, 2}, {5, 4, 4}, {9, 4, 4}, {5, 3, 3}, {3, 1, 1}};
    for (const auto& c : cases) {
        // Marks the introductions as met, so that no speaker interferes with the slots being
        // counted.
        PlayerPrefs::SetInt("Speaker", 1);
        ContinueOnDay(c.day);
        GameManager* gm = Load({.maxHumans = c.maxHumans});
        EXPECT_EQ(Calendar::Instance->Day, c.day);
        EXPECT_EQ(gm->HumanCount, c.expected) << "day " << c.day << " with " << c.maxHumans << " slots";
        EXPECT_EQ(gm->IsHumans.size(), static_cast<size_t>(c.expected));
        // The list of calling ids keeps five entries of -1 whatever the number of open slots,
        // unlike IsHumans, which is as long as HumanCount.
        EXPECT_EQ(gm->callingHumanIds, (std::vector<int>{-1, -1, -1, -1, -1}));
    }
}

TEST_F(DeskDay, OddTableModesUseTheSmallDesk) {
    // Exactly 1, 2 and 3 choose desks D1 to D3 with their wider camera limits. A fraction such as
    // 0.5 or a number past the end such as 4 falls back to D0 and limit 2.
    struct Case {
        float mode;
        int shown;
        float limit;
    } cases[] = {{0, 0, 2}, {0.5f, 0, 2}, {4, 0, 2}, {1, 1, 17}, {2, 2, 32}, {3, 3, 49}};
    for (const auto& c : cases) {
        Load({.tableMode = c.mode});
        // Checks the four desks together, so a second desk left active fails as well as a missing
        // one.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(h->Find("Desks")->FindChild("D" + std::to_string(i))->activeSelf(), i == c.shown)
                << c.mode;
        EXPECT_FLOAT_EQ(CameraController::Instance->Limit, c.limit);
    }
}

TEST_F(DeskDay, SpeakersHoldTheClockUnlessAlreadyMet) {
    // Speaker has not been set here, so day 2 brings in the security speaker and the clock waits.
    ContinueOnDay(2);
    GameManager* gm = Load();
    EXPECT_TRUE(gm->Security->activeSelf());
    EXPECT_FALSE(Timer::Instance->Active);

    PlayerPrefs::SetInt("Speaker", 1);
    ContinueOnDay(2);
    gm = Load();
    EXPECT_FALSE(gm->Security->activeSelf());
    EXPECT_TRUE(Timer::Instance->Active) << "LoadGame 1 starts the clock at once";

    // Back to not met, so that day 4 introduces the marketeer; the load itself then writes Speaker
    // as 1.
    PlayerPrefs::SetInt("Speaker", 0);
    ContinueOnDay(4);
    gm = Load();
    EXPECT_TRUE(gm->Marketeer->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Speaker"), 1) << "the last introduction marks them all as met";
}

TEST_F(DeskDay, AHeldClockDoesNotShortenTheDay) {
    GameManager* gm = Load({.dayTime = 10});
    // The start-up delay passes first, and no second has been counted yet when 0.6 s are over. The
    // next 3 s bring the count from 10 to 7.
    h->StepSeconds(0.6f);
    EXPECT_EQ(Timer::Instance->TotalSecond, 10);
    h->StepSeconds(3);
    EXPECT_EQ(Timer::Instance->TotalSecond, 7);
    Timer::Instance->Active = false;
    // If held time counted, these five seconds would leave 2 on the clock.
    h->StepSeconds(5);
    EXPECT_EQ(Timer::Instance->TotalSecond, 7) << "held seconds do not count";
    EXPECT_EQ(h->Find("Clock")->FindChild("Display")->GetComponent<engine::Text>()->text, "00:07");
    Timer::Instance->Active = true;
    EXPECT_FALSE(Journal::Instance->Mark->activeSelf());
    // Seven seconds are left; the extra half makes sure the last one has been counted, and with it
    // PassingTime is back at 0.
    h->StepSeconds(7.5f);
    EXPECT_EQ(Timer::Instance->TotalSecond, 0);
    EXPECT_TRUE(Journal::Instance->Mark->activeSelf()) << "the last counted second marks the journal";
    EXPECT_EQ(Timer::Instance->PassingTime, 0);
    (void)gm;
}

TEST_F(DeskDay, ClockRunsFasterWithGameSpeed) {
    Load({.dayTime = 120});
    h->StepSeconds(0.6f);
    // Raised after the start-up delay, so the ten stepped seconds count eightfold: 80 of the 120
    // go by and about 40 remain, give or take one tick.
    engine::Time::timeScale = 8;
    h->StepSeconds(10);
    EXPECT_NEAR(Timer::Instance->TotalSecond, 120 - 80, 1);
    EXPECT_EQ(Timer::Format(75), "01:15");
}

TEST_F(DeskDay, SatisfactionChangesAreScaledOnlyWhenPositive) {
    GameManager* gm = Load();
    // A loss is taken as it is: 0.5 - 0.05 = 0.45. A gain is scaled down: 5 adds 0.05. With the
    // multiplier at 50 it takes a gain of 10 to add the same 0.05.
    gm->Satisfaction = 0.5f;
    gm->AddSatisfaction(-0.05f);
    EXPECT_FLOAT_EQ(gm->Satisfaction, 0.45f);
    gm->AddSatisfaction(5);
    EXPECT_FLOAT_EQ(gm->Satisfaction, 0.5f);
    gm->SatisfactionMultiplier = 50;
    gm->AddSatisfaction(10);
    EXPECT_FLOAT_EQ(gm->Satisfaction, 0.55f);
}

TEST_F(DeskDay, StartingBundleCombinesBaseAndAllowance) {
    PlayerPrefs::SetInt("Speaker", 1);
    // 45.5 carried over plus the allowance of 50 makes 95.5, and the bundle is told 95: the
    // fraction is dropped, not rounded.
    ContinueOnDay(6, 45.5f);
    Load({.addingMoney = 50});
    EXPECT_TRUE(BundleProbe::amounts.empty()) << "paid half a second after the start";
    h->StepSeconds(0.6f);
    EXPECT_EQ(BundleProbe::amounts, (std::vector<int>{95}));
    // The bundle is created from its template while the scene runs, so it is found through its
    // probe component; it must lie at the position of "Money Pos".
    auto* probe = engine::GameObject::FindObjectOfType<BundleProbe>();
    ASSERT_NE(probe, nullptr);
    engine::GameObject* bundle = &probe->gameObject();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->transform().position(), engine::Vec3(1, 1, 0));
}

TEST_F(DeskDay, UnsentHouseMoneyEndsTheDayAtItsStart) {
    PlayerPrefs::SetInt("Speaker", 1);
    // Four unsent days are one too many, so the game ends within the first moments of the day.
    ContinueOnDay(8, 0, 4);
    GameManager* gm = Load();
    h->StepSeconds(0.2f);
    EXPECT_TRUE(gm->IsGameOver);
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_TRUE(gm->GameOverScreen->activeSelf());
    EXPECT_EQ(h->Find("Over")->FindChild("Reason")->GetComponent<Configurator>()->Id, 1113);

    // The game over stopped time; without this the following StepSeconds would not advance the
    // game and the checks would prove nothing.
    engine::Time::timeScale = 1;
    ContinueOnDay(8, 0, 4);
    gm = Load({.ignoreHouse = true});
    h->StepSeconds(0.2f);
    EXPECT_FALSE(gm->IsGameOver);
    EXPECT_EQ(gm->loadedData.NoMoneyLeftDay, 0) << "the court order also clears the count";

    // The other side of the limit: with a count of 3 the day goes on.
    ContinueOnDay(8, 0, 3);
    gm = Load();
    h->StepSeconds(0.2f);
    EXPECT_FALSE(gm->IsGameOver) << "three unsent days are still allowed";
}

TEST_F(DeskDay, GameOverReasonsPickTheirTexts) {
    // Reasons 0 to 3 have texts of their own; 4 shares its text with a number outside the list,
    // such as 7, so 1113 is also the fallback.
    struct Case {
        int reason, text;
    } cases[] = {{0, 9}, {1, 10}, {2, 11}, {3, 112}, {4, 1113}, {7, 1113}};
    for (const auto& c : cases) {
        GameManager* gm = Load();
        gm->GameOver(c.reason);
        EXPECT_EQ(h->Find("Over")->FindChild("Reason")->GetComponent<Configurator>()->Id, c.text) << c.reason;
        // Undoes the stop made by the game over before the next case loads its scene.
        engine::Time::timeScale = 1;
    }
}
