/*
 * Runs the town map in a small hand-written scene and checks its sums, locks, debt panels and
 * refusals. Open stores a campaign record in PlayerPrefs, loads the scene and hands back the live
 * manager. A test then calls that manager or clicks a place, and reads the outcome from the
 * manager's fields, from PlayerPrefs or from the numbers of the texts that were printed. Flags
 * that decide locks and visits live in PlayerPrefs beside the record, so tests set them before
 * Open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/PlayerPrefs.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UIWidgets.h"
#include "game/campaign/MapButton.h"
#include "game/campaign/MapManager.h"
#include "game/content/Configurator.h"
#include "game/deskday/PrintManager.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

using namespace game;
using engine::PlayerPrefs;
using testing_support::Harness;

namespace {

// The Configurator starts with Id -1, so a text number found in PrintedIds was given to the copy
// when it was printed and does not come from the template.
const char* kPrinted =
    R"({"name": "Printed", "components": [{"type": "TextRenderer"}, {"type": "PrintedText"},
  {"type": "AudioSource"}, {"type": "Configurator", "Type": 7, "Id": -1}]})";

// The manager finds its panels, buttons and marks by path, so renaming an object here means
// changing those strings too, and also the names given to Place and Press. The tests work out
// their sums from HouseMoney 100, HouseMoneyIncrease 20, MaxHouseMoney 250 and DebtMoney 1000. The
// camera sits at x 0, y 0, which the in-view check relies on.
const char* kScene = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Services", "components": [{"type": "SaveManager"}, {"type": "PrintManager", "PrintedText": "Printed"}]},
  {"name": "Places", "children": [
    {"name": "Home", "position": [-4, 2, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}, {"type": "MapButton", "Id": 5}],
     "children": [{"name": "Picture", "children": [{"name": "Open"}]}, {"name": "Label"}]},
    {"name": "Mall", "position": [0, 2, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}, {"type": "MapButton", "Id": 2}],
     "children": [{"name": "Picture", "children": [{"name": "Open"}]}, {"name": "Label"}]},
    {"name": "Security", "position": [-4, -2, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}, {"type": "MapButton", "Id": 3, "UnlockMsg": 81}],
     "children": [{"name": "Picture", "children": [{"name": "Open"}, {"name": "Locked", "active": false}, {"name": "Hover", "active": false}]}, {"name": "Label"}]},
    {"name": "Black Market", "position": [4, -2, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}, {"type": "MapButton", "Id": 4, "UnlockMsg": 82}],
     "children": [{"name": "Picture", "children": [{"name": "Open"}, {"name": "Locked", "active": false}, {"name": "Hover", "active": false}]}, {"name": "Label"}]}]},
  {"name": "Manager", "components": [{"type": "MapManager", "HouseMoney": 100, "HouseMoneyIncrease": 20, "MaxHouseMoney": 250,
     "DebtMoney": 1000, "SurePanel": "Sure", "DebtPanel": "Debt", "FinalPanel": "Final", "HouseButton": "Places/Home",
     "DebtWithFamilyBtn": "Debt/Family", "DebtWithFamilyNote": "Debt/Why", "NoMoneyIndicators": ["Sure/N0", "Sure/N1", "Sure/N2"],
     "MarketButtons": ["Places/Mall", "Places/Security", "Places/Black Market"]}]},
  {"name": "Sure", "active": false, "children": [{"name": "N0", "active": false}, {"name": "N1", "active": false}, {"name": "N2", "active": false}]},
  {"name": "Debt", "active": false, "children": [{"name": "Family", "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
                                              {"name": "Why", "active": false}]},
  {"name": "Final", "active": false}
]})";

class TownMap : public game::testing::TempDataFolder {
  protected:
    // The base class goes first so that the harness and the preferences start out in the temporary
    // folder. The template is registered here because the scene's PrintManager refers to it by the
    // name "Printed".
    void SetUp() override {
        TempDataFolder::SetUp();
        h = std::make_unique<Harness>();
        h->WriteTemplate("Printed", kPrinted);
        PlayerPrefs::SetInt("OnceMapInfo", 1);
    }
    // Takes things down in the reverse order of SetUp. The build list is static and would outlive
    // the test that fills it, so it is emptied for every test.
    void TearDown() override {
        h.reset();
        engine::SceneManager::SetBuildList({});
        TempDataFolder::TearDown();
    }
    // The record has to be stored before LoadScene, since the scene takes its campaign from there.
    // Other preferences are left as they are, which lets a test prepare flags first. Each call
    // loads the scene afresh, so a manager pointer from an earlier call must be replaced by the
    // new one.
    MapManager* Open(int day, float money, float security = 0, float market = 0, int noMoneyDays = 0) {
        GameData g;
        g.Day = day;
        g.Money = money;
        g.SecurityScore = security;
        g.BlackMarketScore = market;
        g.NoMoneyLeftDay = noMoneyDays;
        PlayerPrefs::SetString("GAMEDATA", g.ToJson());
        h->LoadScene(kScene);
        h->StepSeconds(0.3f);  // locations settle their locks after 0.2 s
        return MapManager::Instance;
    }
    MapButton* Place(const std::string& name) { return h->Find("Places/" + name)->GetComponent<MapButton>(); }
    // Clicks through real pointer input, turning the place's world position into a screen point.
    // Press and release each get their own frame, so the map sees a full click and not both
    // changes at once.
    void Press(const std::string& name) {
        engine::Vec2 p =
            engine::Camera::main()->WorldToScreenPoint(h->Find("Places/" + name)->transform().position());
        h->PointerMove(p);
        h->PointerDown(p);
        h->Step();
        h->PointerUp(p);
        h->Step();
    }
    // The scene itself holds no Configurator, so each one found belongs to a printed text. The
    // order of the result is not fixed, which is why callers search it.
    std::vector<int> PrintedIds() {
        std::vector<int> ids;
        for (auto* c : engine::GameObject::FindObjectsOfType<Configurator>()) ids.push_back(c->Id);
        return ids;
    }
    std::unique_ptr<Harness> h;
};

}  // namespace

// The day is multiplied as it stands: day 3 gives 100 + 20 x 3 = 160, still below the ceiling.
TEST_F(TownMap, HouseMoneyGrowsByDayUpToItsCeiling) {
    EXPECT_FLOAT_EQ(Open(10, 0)->TotalHouseMoney, 250) << "100 + 20 x 10 is capped at 250";
    EXPECT_FLOAT_EQ(Open(3, 0)->TotalHouseMoney, 160);
}

// On day 3 the sum is 160, so the purse matches it exactly and ends at 0. Paying leaves the count
// of unsent days at 0 and moves LoadGame to 1.
TEST_F(TownMap, ExactMoneyIsEnoughForTheHouse) {
    MapManager* m = Open(3, 160);
    m->OpenSurePanel();
    EXPECT_TRUE(m->SurePanel->activeSelf());
    m->YesButton();
    EXPECT_TRUE(m->MoneyLeftHome);
    EXPECT_FLOAT_EQ(m->loadedData.Money, 0);
    EXPECT_TRUE(Place("Home")->Used);
    EXPECT_EQ(m->loadedData.NoMoneyLeftDay, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), 1);
}

// The purse of 10 is far below the 160 due on day 3. The refusal raises the unsent days from 5 to
// 6, and the count of 5 already exceeds the three marks, so all of them must light without running
// past the list.
TEST_F(TownMap, NotSendingCountsAndAMissingSumRefusesWithTextFifteen) {
    MapManager* m = Open(3, 10, 0, 0, 5);
    m->OpenSurePanel();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m->NoMoneyIndicators[i]->activeSelf()) << "five unsent days show all marks";
    PlayerPrefs::SetInt("LoadGame", 2);
    m->YesButton();
    EXPECT_FALSE(m->MoneyLeftHome);
    EXPECT_EQ(m->loadedData.NoMoneyLeftDay, 6);
    EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), 2) << "a late clock stays late";
    auto ids = PrintedIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 15), ids.end());
}

// A score of 2.9 keeps Security shut while exactly 3 opens the Black Market, and only the place
// that opened writes its unlock flag.
TEST_F(TownMap, LocksFollowScoresFlagsAndDifficulty) {
    Open(2, 0, 2.9f, 3);
    EXPECT_TRUE(Place("Security")->Lock);
    EXPECT_FALSE(Place("Black Market")->Lock);
    EXPECT_EQ(PlayerPrefs::GetInt("BlackMarketUnlock"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SecurityUnlock"), 0);
    Press("Security");
    auto ids = PrintedIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 81), ids.end()) << "a locked place says why";

    // The unlock flag from the first half is cleared and the scores fall back to 0, so the
    // difficulty is the only thing left that can open the two places.
    PlayerPrefs::SetInt("Difficulty", 3);
    PlayerPrefs::SetInt("BlackMarketUnlock", 0);
    Open(1, 0);
    EXPECT_FALSE(Place("Security")->Lock) << "the hardest difficulty opens every shop from the first evening";
    EXPECT_FALSE(Place("Black Market")->Lock);
}

TEST_F(TownMap, AVisitedMarketRefusesAndStays) {
    engine::SceneManager::SetBuildList({"MainMenu", "Game", "Shop", "Map"});
    PlayerPrefs::SetInt("AvmVisited", 1);
    Open(2, 0);
    EXPECT_TRUE(Place("Mall")->Used);
    Press("Mall");
    auto ids = PrintedIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 34), ids.end());
    EXPECT_FALSE(MapManager::Instance->PanelOpen) << "no scene change begins";
}

// Both visits can afford the debt of 1000; they differ in the unsent days, 0 against 1. The second
// keeps the other ending available through DebtWithAlone.
TEST_F(TownMap, FamilyEndingNeedsEveryDaysHouseMoney) {
    MapManager* m = Open(6, 1000);
    m->PayDebt();
    EXPECT_TRUE(m->DebtPanel->activeSelf()) << "exactly the debt is enough";
    EXPECT_TRUE(m->DebtWithFamilyBtn->interactable);
    EXPECT_FALSE(m->DebtWithFamilyNote->activeSelf());

    m = Open(6, 5000, 0, 0, 1);
    m->PayDebt();
    EXPECT_FALSE(m->DebtWithFamilyBtn->interactable) << "one unsent day closes the family ending";
    EXPECT_TRUE(m->DebtWithFamilyNote->activeSelf()) << "and the panel says why";
    m->DebtWithAlone();
    EXPECT_TRUE(m->FinalPanel->activeSelf());
}

// Each refusal on the map is big enough to read and lands inside the view, wherever it was asked for.
TEST_F(TownMap, EveryRefusalIsReadableAndInView) {
    struct Case {
        const char* what;
        std::function<void(MapManager*)> act;
        int text;
    };
    // With 10 in hand on day 2 all three are refused: the house asks for 100 + 20 x 2 = 140, the
    // debt is 1000, and a Security score of 0 leaves that place locked.
    const Case cases[] = {
        {"a locked place", [this](MapManager*) { Press("Security"); }, 81},
        {"the debt without the money", [](MapManager* m) { m->PayDebt(); }, 15},
        {"the house money without the money", [](MapManager* m) { m->YesButton(); }, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loading again for each case clears the texts of the one before, so the count of exactly
        // one below belongs to this refusal alone.
        MapManager* m = Open(2, 10);
        c.act(m);
        const engine::Camera* cam = engine::Camera::main();
        // orthographicSize is half the view's height, and the aspect ratio turns it into half the
        // width. Comparing absolute positions with these works because the camera is centred on
        // the origin; the 1 taken off keeps the text's anchor a unit inside the edge.
        const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
        int found = 0;
        for (auto* conf : engine::GameObject::FindObjectsOfType<Configurator>()) {
            if (conf->Id != c.text) continue;
            ++found;
            auto* t = conf->GetComponent<engine::TextRenderer>();
            ASSERT_NE(t, nullptr);
            EXPECT_GE(t->fontSize, 18);
            const engine::Vec3 at = conf->transform().position();
            EXPECT_LT(std::abs(at.x), halfW - 1) << at.x;
            EXPECT_LT(std::abs(at.y), halfH - 1) << at.y;
        }
        EXPECT_EQ(found, 1);
    }
}
