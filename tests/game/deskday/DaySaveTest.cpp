// The desk saved at the end of a day and rebuilt at the start of the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <type_traits>
#include <variant>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/content/Configurator.h"
#include "game/content/ShippedContent.h"
#include "game/deskday/Calendar.h"
#include "game/deskday/DeskSave.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/Note.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/StatisticManager.h"
#include "game/tools/Tool.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

using namespace game;
using engine::PlayerPrefs;
using engine::Vec3;

namespace {

// A small desk scene for the tests. The belt stands at x 0, y -4 and its three children lie 4
// units apart, so drop points 0, 1 and 2 are at x -4, 0 and 4 in the world, the numbers the tool
// tests expect. Item and tool names listed under the categorizers must match the templates written
// in SetUp, and moving a fixture here changes the positions asserted below, such as the gauge at x
// 6.
constexpr const char* kScene = R"({"name": "Desk", "objects": [
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Saves", "components": [{"type": "SaveManager"}, {"type": "StatisticManager"}]},
  {"name": "Calendar", "position": [-7, -1, 6], "components": [{"type": "Calendar"}], "children": [{"name": "Back"},
     {"name": "Label", "components": [{"type": "TextRenderer"}]}]},
  {"name": "Clock", "position": [-5, -1, 6], "components": [{"type": "Timer"}], "children": [{"name": "Bell"},
     {"name": "Display", "components": [{"type": "TextRenderer"}]}]},
  {"name": "Money Display", "position": [6, 0.25, 5.5], "components": [{"type": "Banknote"}]},
  {"name": "Anger Gauge", "position": [6, 4, 6], "components": [{"type": "Thermometer"}]},
  {"name": "Spray Holder", "position": [4, 3, 6], "children": [{"name": "Pepper Spray"}]},
  {"name": "Journal", "position": [-8, -3, 6], "components": [{"type": "Journal", "Mark": "Journal/Mark"}],
     "children": [{"name": "Mark", "active": false}]},
  {"name": "Belt", "position": [0, -4, 5], "children": [{"name": "Drop 0", "position": [-4, 0, -1]},
     {"name": "Drop 1", "position": [0, 0, -1]}, {"name": "Drop 2", "position": [4, 0, -1]}]},
  {"name": "Slots", "children": [{"name": "S0", "position": [-4, 2, 9]}, {"name": "S1", "position": [0, 2, 9]}]},
  {"name": "Manager", "components": [{"type": "GameManager", "NoteObject": "TestNote",
     "Categorizer": {"Items": ["Thing0", "Thing1", "Thing2"]},
     "IncomingPoints": ["Belt/Drop 0", "Belt/Drop 1", "Belt/Drop 2"],
     "AvmCategorizer": {"Tools": ["Fern", "TipJar"]}, "SecurityCategorizer": {"Tools": ["Badge"]},
     "BlackMarketCategorizer": {"Tools": ["Tie"]},
     "HumanPoints": ["Slots/S0", "Slots/S1"],
     "HumanGenerator": {"Messages": [200, 201, 202], "Sprites": ["people/female_00", "people/male_00"],
                        "HumanPrefab": "TestHuman"},
     "DifficultyGenerators": [{"id": 0}, {"id": 1}, {"id": 2, "NewDayTime": 100}, {"id": 3}]}]}
]})";

// Tool templates of the test shops, by ToolId.
constexpr std::pair<const char*, int> kTools[] = {{"Fern", 0}, {"TipJar", 2}, {"Badge", 12}, {"Tie", 20}};

// Each test plays the same round: put a record into the GAMEDATA pref or start without one, set
// LoadGame, load the scene, let frames run, then save and read the record back. The days of one
// test share the harness and the prefs, so what one day stores is what the next one finds.
class DaySave : public game::testing::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        // The 640 by 360 size matters to the reach test at the end: with a half height of 5 units
        // the camera shows 5 * 640 / 360, about 8.9 units, to either side.
        h = std::make_unique<testing_support::Harness>(640, 360, false, 5);
        // Thing0, Thing1 and Thing2 get the item ids 10, 11 and 12. Each has two looks, so 0 and 1
        // are the valid variation indexes; the tests use 7 as one outside the list and 99 as an id
        // without a template.
        for (int k = 0; k < 3; ++k)
            h->WriteTemplate("Thing" + std::to_string(k),
                             R"({"name": "Thing)" + std::to_string(k) +
                                 R"(", "components": [{"type": "SpriteRenderer"},
  {"type": "Item", "ItemId": )" + std::to_string(10 + k) +
                                 R"(, "Variations": ["items/umbrella_v1", "items/umbrella_v2"]}]})");
        // The template's Id of -1 is replaced by a test or by the loaded record, so finding 42 on
        // a restored note shows that it came from the save.
        h->WriteTemplate("TestNote", R"({"name": "Note", "components": [{"type": "Note"},
  {"type": "Configurator", "Type": 2, "Id": -1}], "children": [{"name": "Label", "components": [{"type": "TextRenderer"}]}]})");
        for (const auto& [name, id] : kTools)
            h->WriteTemplate(name, std::string(R"({"name": ")") + name +
                                       R"(", "components": [{"type": "SpriteRenderer"},
  {"type": "BoxCollider2D"}, {"type": "Tool", "ToolId": )" +
                                       std::to_string(id) + "}]}");
        h->WriteTemplate("TestHuman", R"({"name": "Customer", "components": [{"type": "Human"}]})");
        PlayerPrefs::SetInt("Speaker", 1);
    }
    // The harness goes before the base class tears down the data folder it worked in. The time
    // scale is static and outlives the harness, so it is put back to 1 here, or a test that ended
    // its day could slow or stop the next one.
    void TearDown() override {
        h.reset();
        engine::Time::timeScale = 1;
        TempDataFolder::TearDown();
    }
    // LoadGame has to be set before the scene loads, because the starting day decides by it
    // whether to read the record. The returned manager belongs to the newly loaded scene, so
    // pointers kept from an earlier day must be fetched again after this call.
    GameManager* StartDay(int loadGame) {
        PlayerPrefs::SetInt("LoadGame", loadGame);
        h->LoadScene(kScene);
        h->Step();
        return GameManager::Instance;
    }
    // Instantiating alone does not put the item on the desk's list, so it is appended by hand. Its
    // place in ItemsOnTable is also its place in the saved arrays. The item id will be 10 + k.
    Item* PutItem(GameManager* gm, int k, Vec3 at, float angle) {
        engine::GameObject* go = engine::GameObject::Instantiate("Thing" + std::to_string(k), at, angle);
        Item* it = go->GetComponent<Item>();
        gm->ItemsOnTable.push_back(it);
        return it;
    }
    // The record goes through its JSON text rather than being handed over as an object, so these
    // tests cover writing and parsing as well. One more frame than in StartDay runs before the
    // desk is looked at.
    GameManager* ContinueWith(const GameData& g) {
        PlayerPrefs::SetString("GAMEDATA", g.ToJson());
        GameManager* gm = StartDay(1);
        h->Step();
        return gm;
    }
    // The parse result is dereferenced unchecked, so call this after something readable has been
    // stored under GAMEDATA.
    static GameData Stored() { return *GameData::FromJson(PlayerPrefs::GetString("GAMEDATA")); }
    std::unique_ptr<testing_support::Harness> h;
};

// The order in which objects are found says nothing about the record, so the tools are sorted by
// the purchase entry they were built from. Index i then matches entry i of PurchasedTools as long
// as no earlier entry was skipped.
std::vector<Tool*> DeskTools() {
    auto tools = engine::GameObject::FindObjectsOfType<Tool>();
    std::sort(tools.begin(), tools.end(),
              [](const Tool* a, const Tool* b) { return a->purchaseEntry < b->purchaseEntry; });
    return tools;
}

// An item destroyed during the day leaves an empty reference in the list. Those are dropped while
// the order of the rest is kept, so results can be compared with the record by index.
std::vector<Item*> DeskItems(GameManager* gm) {
    std::vector<Item*> out;
    for (auto& r : gm->ItemsOnTable)
        if (r) out.push_back(r.get());
    return out;
}

}  // namespace

TEST_F(DaySave, TheDeskComesBackTheNextDayAsItWasLeft) {
    GameManager* gm = StartDay(0);
    ASSERT_TRUE(gm && gm->newGame);
    h->Step();  // items' Start has run: random looks are drawn now, not after the save
    Item* a = PutItem(gm, 0, {1, -2, 0}, 30);
    Item* b = PutItem(gm, 2, {-3, -1.5f, 0}, -45);  // saved as 315
    Item* gone = PutItem(gm, 1, {0, 0, 0}, 0);
    h->Step();
    // The two items cover both kinds of saved look: a has chosen variation 1, while b carries -1,
    // meaning that no look was taken. The second must come back as -1 and not as a fresh random
    // draw.
    a->ForceVariation(1), a->TakenVariation = 1;
    b->TakenVariation = -1;
    // The step that follows lets the destruction take effect, so the save meets a list of three
    // references with one of them empty and has to write two items.
    engine::GameObject::Destroy(&gone->gameObject());
    h->Step();

    const auto fixtures = DeskSave::Fixtures();
    for (auto* f : fixtures) ASSERT_NE(f, nullptr);
    for (int i = 0; i < 6; ++i) {
        // Every fixture gets its own place and angle, x from -2 to 3 and 0 to 50 degrees, so two
        // fixtures swapped on loading would be noticed. Depth is left alone because the record
        // holds just x, y and rotation.
        fixtures[i]->transform().SetPosition({float(i) - 2, 1.5f, fixtures[i]->transform().position().z});
        fixtures[i]->transform().SetAngle(10.0f * i);
    }
    // 370 is more than a full turn on purpose: the save brings it into one turn, 370 - 360 = 10,
    // as it does for the item at -45, which becomes 315.
    engine::GameObject* note = engine::GameObject::Instantiate("TestNote", Vec3{2, -3, 0.1f}, 370);
    note->GetComponent<Note>()->Text = "53-017";
    note->GetComponent<Configurator>()->Id = 42;

    gm->SaveGame();
    const GameData day1 = Stored();
    EXPECT_EQ(day1.Day, 1);
    EXPECT_EQ(day1.ItemIds, (std::vector<int>{10, 12})) << "the destroyed item is left out";
    EXPECT_EQ(day1.ItemVariations, (std::vector<int>{1, -1}));
    // No puzzle hooks are installed in this test, so both items are saved with -1, the state for
    // an item without a puzzle.
    EXPECT_EQ(day1.MinigameSituations, (std::vector<int>{-1, -1}));
    EXPECT_NEAR(day1.ItemRotationsZ[1], 315, 1e-3);
    EXPECT_NEAR(day1.NoteRotationsZ.at(0), 10, 1e-3);
    EXPECT_EQ(day1.ObjectPositionsX.size(), 6u);

    // Loading replaces the whole scene. The items, fixtures and note created above belong to the
    // old one, so from here everything is looked up anew.
    gm = StartDay(1);
    h->Step();
    EXPECT_FALSE(gm->newGame);
    // The record keeps the number of the day that ended, here 1, and loading it moves the calendar
    // one further.
    EXPECT_EQ(Calendar::Instance->Day, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), 0) << "a later restart of the scene is a new start";
    const auto items = DeskItems(gm);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->ItemId, 10);
    EXPECT_EQ(items[0]->TakenVariation, 1);
    EXPECT_EQ(items[0]->Renderer()->sprite, items[0]->Variations[1]);
    EXPECT_EQ(items[1]->TakenVariation, -1) << "a saved -1 gets no random look";
    EXPECT_NEAR(items[1]->transform().position().x, -3, 1e-4);
    // The same direction may be reported as -45 or 315, so the angle is normalised before the
    // comparison.
    EXPECT_NEAR(DeskSave::Degrees0To360(items[1]->transform().angle()), 315, 1e-3);
    const auto moved = DeskSave::Fixtures();
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(moved[i]->transform().position().x, float(i) - 2, 1e-4) << "fixture " << i;
        EXPECT_NEAR(moved[i]->transform().angle(), 10.0f * i, 1e-3) << "fixture " << i;
    }
    EXPECT_NEAR(moved[2]->transform().position().z, 5.5f, 1e-4) << "fixtures keep their own depth";
    const auto notes = engine::GameObject::FindObjectsOfType<Note>();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->Text, "53-017");
    EXPECT_EQ(notes[0]->GetComponent<Configurator>()->Id, 42);

    // Saved again untouched, the desk part of the record reads back the same.
    gm->SaveGame();
    GameData day2 = Stored();
    EXPECT_EQ(day2.Day, 2);
    // Pointers to members let one loop compare all nine position and rotation arrays. The sizes
    // are asserted first so that the index stays within both, and the small tolerance covers
    // rounding on the way through text and transforms.
    for (auto m : {&GameData::ItemPositionsX, &GameData::ItemPositionsY, &GameData::ItemRotationsZ,
                   &GameData::ObjectPositionsX, &GameData::ObjectPositionsY, &GameData::ObjectRotationsZ,
                   &GameData::NotePositionsX, &GameData::NotePositionsY, &GameData::NoteRotationsZ}) {
        ASSERT_EQ((day2.*m).size(), (day1.*m).size());
        for (size_t i = 0; i < (day1.*m).size(); ++i) EXPECT_NEAR((day2.*m)[i], (day1.*m)[i], 1e-3);
    }
    EXPECT_EQ(day2.ItemIds, day1.ItemIds);
    EXPECT_EQ(day2.ItemVariations, day1.ItemVariations);
    EXPECT_EQ(day2.NoteTexts, day1.NoteTexts);
    EXPECT_EQ(day2.NoteNames, day1.NoteNames);
}

// The tutorial leaves a grace day behind: the next ordinary day takes it, and ending or losing that
// day gives it up, so the day after is ordinary again.
TEST_F(DaySave, TheGraceDayLastsOneOrdinaryDay) {
    // The first pass ends the day normally and the second loses it. Both must clear the flag,
    // which each pass sets again because the one before has used it up.
    for (bool lose : {false, true}) {
        PlayerPrefs::SetInt("TutorialGraceDay", 1);
        GameManager* gm = StartDay(0);
        ASSERT_TRUE(gm);
        EXPECT_TRUE(gm->graceDay);
        if (lose)
            gm->GameOver(0);
        else
            gm->EndDay();
        // The default of -1 tells a flag stored as 0 from one that is missing; a deleted key would
        // fail here.
        EXPECT_EQ(PlayerPrefs::GetInt("TutorialGraceDay", -1), 0) << (lose ? "lost" : "ended");
        EXPECT_FALSE(StartDay(0)->graceDay) << (lose ? "lost" : "ended");
        // Ending or losing a day may leave the time scale changed, and the second pass runs inside
        // the same test, before TearDown could restore it.
        engine::Time::timeScale = 1;
    }
}

// Each case sets the day's counters by hand, saves, and checks the allowance for the next morning
// along with the totals. A day on which nothing happened still earns 45; 20 right items without
// any loss give 145, which is 100 more.
TEST_F(DaySave, AllowanceAndRunningTotals) {
    struct Case {
        int right, wrong, stolen, lost, trash;
        float allowance;
    } cases[] = {{4, 3, 1, 0, 2, 65}, {20, 5, 0, 0, 0, 145}, {25, 0, 4, 9, 3, 100}, {0, 0, 0, 0, 0, 45}};
    for (const auto& c : cases) {
        GameData before;
        // These are the totals of earlier days, and saving adds today's counters to them: in the
        // first case TrueItem becomes 10 + 4 = 14 and FasleItem 2 + 3 = 5. Day 3 is loaded as day
        // 4 and saved as 4.
        before.Day = 3, before.TrueItem = 10, before.FasleItem = 2, before.PurchasedItemCount = 7;
        before.NoMoneyLeftDay = 1;
        PlayerPrefs::SetString("GAMEDATA", before.ToJson());
        GameManager* gm = StartDay(1);
        StatisticManager* s = StatisticManager::Instance;
        // The counters are set after the load, so that they stand for today's work alone and not
        // for anything taken from the record.
        s->TrueItem = c.right, s->FalseItem = c.wrong, s->TotalGivedItem = c.right + c.wrong;
        s->StealingItem = c.stolen, s->DeletedItem = c.lost, s->TrashItem = c.trash;
        gm->SaveGame();
        const GameData g = Stored();
        EXPECT_FLOAT_EQ(g.NextDayMoney, c.allowance) << c.right << "/" << c.wrong;
        EXPECT_EQ(g.Day, 4);
        EXPECT_EQ(g.TrueItem, 10 + c.right);
        EXPECT_EQ(g.FasleItem, 2 + c.wrong);
        EXPECT_EQ(g.TotalGivedItem, c.right + c.wrong);
        EXPECT_EQ(g.PurchasedItemCount, 7) << "the shop's counter is not touched";
        EXPECT_EQ(g.NoMoneyLeftDay, 1);
    }
}

TEST_F(DaySave, ABrokenRecordSkipsWhatItCannotRead) {
    GameData g;
    g.Day = 4;
    // Of the four entries two survive. Item 10 is complete, 99 is skipped without stopping the
    // loop, 11 is built although its look is refused, and the fourth has no coordinates because
    // the position arrays hold three values.
    g.ItemIds = {10, 99, 11, 12};     // 99 has no template; the last entry has no position
    g.ItemVariations = {0, 0, 7, 0};  // 7: no such look
    g.MinigameSituations = {-1, -1, -1, -1};
    g.ItemPositionsX = {1, 2, 3};
    g.ItemPositionsY = {1, 2, 3};
    g.ItemRotationsZ = {0, 0, 0};
    g.ObjectPositionsX = {5, 5, 5};  // three fixtures only
    g.ObjectPositionsY = {1, 1, 1};
    g.ObjectRotationsZ = {0, 0, 0};
    // There are two names but one text, so just the first note is complete enough to be set out.
    g.NoteNames = {1, 2};
    g.NoteTexts = {"51-000"};
    g.NotePositionsX = {0, 0};
    g.NotePositionsY = {0, 0};
    g.NoteRotationsZ = {0, 0};
    PlayerPrefs::SetString("GAMEDATA", g.ToJson());
    // The capture must exist before the day starts, since the messages checked below are written
    // while the desk is being rebuilt.
    engine::LogCapture log;
    GameManager* gm = StartDay(1);
    h->Step();
    const auto items = DeskItems(gm);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->ItemId, 10);
    EXPECT_EQ(items[1]->ItemId, 11);
    EXPECT_EQ(items[1]->TakenVariation, -1) << "a look outside the list is not taken";
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<Note>().size(), 1u);
    const auto fixtures = DeskSave::Fixtures();
    EXPECT_NEAR(fixtures[2]->transform().position().x, 5, 1e-4);
    EXPECT_NEAR(fixtures[3]->transform().position().x, 6, 1e-4) << "the gauge stays where the scene put it";
    EXPECT_TRUE(log.Contains("Saved desk"));
    EXPECT_TRUE(log.Contains("Saved item 99"));
}

TEST_F(DaySave, ContinuingWithoutARecordStartsAFirstDay) {
    engine::LogCapture log;
    // Nothing has been stored under GAMEDATA in this test, so the request to continue falls back
    // to a new game on day 1 instead of counting a day further.
    GameManager* gm = StartDay(2);
    EXPECT_TRUE(gm->newGame);
    EXPECT_EQ(Calendar::Instance->Day, 1);
    EXPECT_TRUE(log.Contains("Save file not found in "));
}

TEST_F(DaySave, ABoughtToolIsSetOutAtItsShopsDropPointAndSavedWhereItLies) {
    GameData g;
    g.Day = 2;
    g.PurchasedTools = {12, 2, 20, 29};  // security, mall, black market; 29 is a desk extension
    g.PurchasedToolDays = {1, 1, 2, 2};
    // These x values are markers for tools bought but not yet set out, not places: -1000 means the
    // mall, -2000 security and -3000 the black market. Each sends its tool to that shop's drop
    // point.
    g.ToolPositionsX = {-2000, -1000, -3000, -100000};
    g.ToolPositionsY = {0, 0, 0, 0};
    g.ToolRotationsZ = {0, 0, 0, 0};
    GameManager* gm = ContinueWith(g);
    auto tools = DeskTools();
    ASSERT_EQ(tools.size(), 3u) << "the desk extension has no object";
    const float dropX[] = {-4, 0, 4};  // drop points 0, 1, 2
    const int dropOf[] = {0, 1, 2};    // -2000 at 0, -1000 at 1, -3000 at 2
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tools[i]->ToolId, g.PurchasedTools[i]);
        const Vec3 p = tools[i]->transform().position();
        EXPECT_NEAR(p.x, dropX[dropOf[i]], 1e-4) << "tool " << i;
        EXPECT_NEAR(p.y, -4, 1e-4);
        // The depth does not come from the drop point, which lies at 5 - 1 = 4 in this scene. A
        // tool from the belt gets -0.1, while one restored to a saved place gets 0, as checked
        // further down.
        EXPECT_NEAR(p.z, -0.1f, 1e-4);
        EXPECT_NEAR(tools[i]->transform().angle(), 0, 1e-4);
    }

    // The player moves the security tool onto the desk and ends the day.
    tools[0]->transform().SetPosition({2.5f, -1.5f, 0});
    // Rotations are saved within one turn, so -20 is stored as 340.
    tools[0]->transform().SetAngle(-20);
    gm->SaveGame();
    const GameData day3 = Stored();
    EXPECT_NEAR(day3.ToolPositionsX[0], 2.5f, 1e-4);
    EXPECT_NEAR(day3.ToolPositionsY[0], -1.5f, 1e-4);
    EXPECT_NEAR(day3.ToolRotationsZ[0], 340, 1e-3);
    // Once saved, the marker -1000 has given way to the real x of 0. On the next load this tool
    // counts as placed and is not delivered again.
    EXPECT_NEAR(day3.ToolPositionsX[1], 0, 1e-4) << "a tool left on the belt is saved there, not as a marker";
    EXPECT_EQ(day3.ToolPositionsX[3], -100000) << "an entry without a tool keeps its value";
    EXPECT_EQ(day3.PurchasedTools, g.PurchasedTools);
    EXPECT_EQ(day3.PurchasedToolDays, g.PurchasedToolDays);

    // A second continue from the saved record shows that a moved tool is rebuilt where the player
    // left it rather than at its drop point.
    ContinueWith(day3);
    tools = DeskTools();
    ASSERT_EQ(tools.size(), 3u);
    EXPECT_EQ(tools[0]->ToolId, 12);
    EXPECT_NEAR(tools[0]->transform().position().x, 2.5f, 1e-4);
    EXPECT_NEAR(tools[0]->transform().position().z, 0, 1e-4);
    EXPECT_NEAR(DeskSave::Degrees0To360(tools[0]->transform().angle()), 340, 1e-3);
}

TEST_F(DaySave, ShortToolArraysEndTheToolStepAndTheItemsStillLoad) {
    GameData g;
    g.Day = 2;
    g.PurchasedTools = {2, 12, 20};
    // A tool needs an x, a y and a rotation. The second one has x 2 and a rotation but no y, so
    // the step ends there and the third is not tried either. Items are read separately and still
    // load.
    g.ToolPositionsX = {1, 2, 3};
    g.ToolPositionsY = {-1};  // only the first tool has a full place
    g.ToolRotationsZ = {0, 0};
    g.ItemIds = {11};
    g.ItemVariations = {-1};
    g.MinigameSituations = {-1};
    g.ItemPositionsX = {3};
    g.ItemPositionsY = {-2};
    g.ItemRotationsZ = {0};
    engine::LogCapture log;
    GameManager* gm = ContinueWith(g);
    auto tools = DeskTools();
    ASSERT_EQ(tools.size(), 1u);
    EXPECT_EQ(tools[0]->ToolId, 2);
    EXPECT_TRUE(log.Contains("Saved tools"));
    ASSERT_EQ(DeskItems(gm).size(), 1u);
    EXPECT_EQ(DeskItems(gm)[0]->ItemId, 11);

    // The first tool is moved so that the save has something to write. Its new x goes into entry
    // 0, while entries 1 and 2 have no object behind them and must keep 2 and 3.
    tools[0]->transform().SetPosition({1.5f, -0.5f, 0});
    gm->SaveGame();
    const GameData back = Stored();
    EXPECT_NEAR(back.ToolPositionsX[0], 1.5f, 1e-4);
    EXPECT_EQ(back.ToolPositionsX.size(), 3u) << "the arrays keep their lengths";
    EXPECT_EQ(back.ToolPositionsY.size(), 1u);
    EXPECT_EQ(back.ToolPositionsX[1], 2) << "entries that were not set out keep their values";
}

TEST_F(DaySave, TwoToolsOfOneKindKeepTheirOwnPlaces) {
    GameData g;
    g.Day = 2;
    // Both entries carry the same tool id, so a save that matched tools to entries by id would mix
    // up their places. The link has to be the purchase entry, and the places must return in the
    // order they went in.
    g.PurchasedTools = {2, 2};
    g.PurchasedToolDays = {1, 3};
    g.ToolPositionsX = {-3, 3};
    g.ToolPositionsY = {-1, -2};
    g.ToolRotationsZ = {0, 90};
    GameManager* gm = ContinueWith(g);
    ASSERT_EQ(DeskTools().size(), 2u);
    gm->SaveGame();
    const GameData back = Stored();
    EXPECT_EQ(back.ToolPositionsX, g.ToolPositionsX);
    EXPECT_EQ(back.ToolPositionsY, g.ToolPositionsY);
    EXPECT_EQ(back.ToolRotationsZ, g.ToolRotationsZ);
}

// The puzzle work installs the two hooks; here a map stands in for the items' puzzles.
TEST_F(DaySave, PuzzleStatesAreRestoredAndSavedBack) {
    // The hooks are static and their lambdas refer to locals of this test. Clearing them in a
    // destructor also covers an early return, after which a later test would otherwise call into
    // variables that are gone.
    struct Unhook {
        ~Unhook() { DeskSave::SetPuzzleState = nullptr, DeskSave::PuzzleState = nullptr; }
    } unhook;
    // The key is the item's address and not its id, because the first and fourth items both have
    // id 10 and need separate states.
    std::map<const Item*, int> puzzles;
    std::vector<int> calls;
    // The hooks must be in place before the day starts, since loading is what hands the saved
    // states to the items.
    DeskSave::SetPuzzleState = [&](Item& it, int state) {
        puzzles[&it] = state;
        calls.push_back(state);
    };
    DeskSave::PuzzleState = [&](const Item& it) {
        auto at = puzzles.find(&it);
        // An item that was never given a state reports -1. That is why the 7 in the record is
        // saved back as -1: loading did not pass it on, so the fourth item is not in the map.
        return at == puzzles.end() ? -1 : at->second;
    };
    GameData g;
    g.Day = 3;
    g.ItemIds = {10, 11, 12, 10};
    g.ItemVariations = {-1, -1, -1, -1};
    g.MinigameSituations = {1, 0, -1, 7};  // 7: not a state; changes nothing
    g.ItemPositionsX = {0, 1, 2, 3};
    g.ItemPositionsY = {0, 0, 0, 0};
    g.ItemRotationsZ = {0, 0, 0, 0};
    GameManager* gm = ContinueWith(g);
    EXPECT_EQ(calls, (std::vector<int>{1, 0})) << "only present puzzles are opened or closed";
    gm->SaveGame();
    EXPECT_EQ(Stored().MinigameSituations, (std::vector<int>{1, 0, -1, -1}));
}

// Every field of a busy record comes back from a day that changed nothing: what the desk rebuilds
// it writes back, and what it does not read it keeps.
TEST_F(DaySave, AFullRecordSurvivesADayThatChangesNothing) {
    // The fields are filled with values that mostly differ from the defaults, so one dropped on
    // loading or saving shows up below. All ids used for items and tools have a template here, and
    // the arrays that belong together have equal lengths, so nothing is skipped.
    GameData g;
    g.Day = 6, g.TableMode = 2, g.Money = 412.5f, g.NextDayMoney = 55, g.Satisfaction = 0.375f;
    g.SecurityScore = 4.5f, g.BlackMarketScore = 3.25f;
    g.ItemIds = {10, 12, 11};
    g.ItemVariations = {1, -1, 0};
    g.MinigameSituations = {-1, -1, -1};
    g.ItemPositionsX = {1.25f, -3, 0.5f}, g.ItemPositionsY = {-2, -1.5f, -2.75f},
    g.ItemRotationsZ = {30, 315, 0};
    g.ObjectPositionsX = {-7, -5, 6, 6.5f, 4, -8}, g.ObjectPositionsY = {-1, -1.25f, 0.5f, 4, 3, -3};
    g.ObjectRotationsZ = {0, 5, 0, 350, 12, 6};
    g.NoteTexts = {"53-017", "58-204"}, g.NoteNames = {42, 7};
    g.NotePositionsX = {2, -1}, g.NotePositionsY = {-3, -2.5f}, g.NoteRotationsZ = {10, 200};
    g.PhoneNumbers = {"-", "53-017", "58-204"};
    g.ItemTurn = 31, g.HumanTurn = 3;
    g.HumanOrders = {0, 1, 0}, g.HumanMessageIndex = {2, 0, 1}, g.HumanItemIndex = {1, 2, 0};
    g.HumanSpriteIndex = {0, 1, 1}, g.HumanSoundIndex = {0, 0, 0};
    g.PurchasedTools = {0, 12, 20}, g.PurchasedToolDays = {2, 4, 5};
    g.ToolPositionsX = {3, -6, 7.5f}, g.ToolPositionsY = {-1, -2, -2.5f}, g.ToolRotationsZ = {0, 45, 300};
    g.CollectedItemIds = {11, 12};
    g.CollectedItemPositionsX = {0.1f, -0.2f}, g.CollectedItemPositionsY = {0.3f, 0},
    g.CollectedItemRotationsZ = {15, 0};
    g.AuctionItemIds = {12, -1, 10}, g.AuctionAmounts = {40, 0, 25}, g.AuctionSalePrices = {60, 0, 30};
    g.NoMoneyLeftDay = 2, g.Score = 900, g.CustomerCount = 14, g.TotalGivedItem = 20, g.TrueItem = 15;
    g.FasleItem = 5, g.TrashItem = 3, g.CollectedStickers = 4, g.MinigamesComplated = 2,
    g.PurchasedItemCount = 6;
    g.GivedBoardingPass = 1, g.GivedAccesories = 2, g.GivedClothing = 3, g.GivedElectronic = 4;
    g.GivedPharmacy = 5, g.GivedPersonal = 3, g.GivedOtherItem = 2;

    GameManager* gm = ContinueWith(g);
    EXPECT_EQ(gm->SummonedHumans.size(), 3u);
    EXPECT_EQ(DeskTools().size(), 3u);
    gm->SaveGame();
    const GameData back = Stored();

    // What a day without play changes by rule: the day, the allowance and the score.
    GameData expected = g;
    expected.Day = 7;
    expected.NextDayMoney = 45;  // three untouched bonuses of 15
    // The score is checked by its own formula below; copying it here keeps the general comparison
    // from testing it again.
    expected.Score = back.Score;
    // This comes to 1600 + 412 - 30 = 1982. The saved 900 plays no part because the score is
    // worked out anew from the totals, and the money of 412.5 counts without its fraction.
    EXPECT_EQ(back.Score, 100 * (15 - 5 + 6) + 412 - 10 * 3);
    // The comparison runs over the record's own field list, so a field added to that list is
    // checked here without touching the test.
    for (const auto& f : GameData::Fields()) {
        std::visit(
            [&](auto m) {
                const auto& got = back.*m;
                const auto& want = expected.*m;
                using V = std::decay_t<decltype(want)>;
                // The branches are chosen at compile time because the tolerance check does not
                // compile for a vector, nor the indexing for a plain number. Whole numbers and
                // other types must match exactly.
                if constexpr (std::is_same_v<V, std::vector<float>>) {
                    // A failed assertion leaves the lambda and not the test, so the remaining
                    // fields are still compared.
                    ASSERT_EQ(got.size(), want.size()) << f.name;
                    for (size_t i = 0; i < want.size(); ++i)
                        EXPECT_NEAR(got[i], want[i], 1e-3) << f.name << "[" << i << "]";
                } else if constexpr (std::is_same_v<V, float>) {
                    EXPECT_NEAR(got, want, 1e-4) << f.name;
                } else {
                    EXPECT_EQ(got, want) << f.name;
                }
            },
            f.member);
    }
}

// The shipped desk sets out bought tools from the shipped catalogues: placed ones where they lay,
// new ones on the belt at their shop's drop point, each naming itself to the tooltip.
TEST_F(DaySave, TheShippedDeskSetsOutBoughtTools) {
    ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
    // It is enough for the variable to exist; its value is not read. The same flag is passed to
    // the harness and decides on the screenshot at the end.
    const bool shots = std::getenv("CLAIMDESK_SHOTS") != nullptr;
    h.reset();  // one engine at a time
    h = std::make_unique<testing_support::Harness>(1280, 720, shots, 5);
    engine::SceneManager::SetSceneDir("");  // the shipped scenes and templates
    engine::SceneManager::SetTemplateDir("");
    GameData g;
    g.Day = 3;
    g.Money = 250;
    g.PurchasedTools = {0, 8, 12, 25};
    g.PurchasedToolDays = {1, 3, 3, 3};
    // The first tool has a real place on the desk; the other three carry shop markers and are new.
    g.ToolPositionsX = {3.2f, -1000, -2000, -3000};
    g.ToolPositionsY = {-0.9f, 0, 0, 0};
    g.ToolRotationsZ = {15, 0, 0, 0};
    // The helpers load the small test scene, so the record and the flag are stored by hand here,
    // again before the scene is loaded.
    PlayerPrefs::SetString("GAMEDATA", g.ToJson());
    PlayerPrefs::SetInt("LoadGame", 1);
    engine::SceneManager::LoadNow("Game");
    h->StepSeconds(1.5f);
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    const auto tools = DeskTools();
    ASSERT_EQ(tools.size(), 4u);
    EXPECT_NEAR(tools[0]->transform().position().x, 3.2f, 1e-3);
    for (int i = 1; i < 4; ++i) {
        // The drop for each marker: entry 1 with -1000 goes to point 1, entry 2 with -2000 to
        // point 0, and entry 3 with -3000 to point 2.
        const int drop = i == 1 ? 1 : i == 2 ? 0 : 2;
        EXPECT_NEAR(tools[i]->transform().position().x, gm->IncomingPoints[drop]->transform().position().x,
                    0.05f)
            << tools[i]->ToolName;
    }
    EXPECT_EQ(tools[1]->ToolId, 8);
    EXPECT_FALSE(tools[1]->ToolName.empty()) << "named from the tool list";
    EXPECT_TRUE(gm->SafeCashRegister) << "the bought register guards the till";
    EXPECT_TRUE(gm->AutoMinigame);
    EXPECT_FLOAT_EQ(gm->WaitMultiplier, 110) << "the fern on the desk";
    if (shots) {
        engine::RenderSystem::RenderFrame();
        EXPECT_TRUE(engine::Engine::SaveScreenshot("/tmp/desk_tools.png"));
    }
}

// Counts at the top of int and places far off the desk, as a damaged or hostile record holds them:
// the day still starts, ends and saves with sane numbers, and every piece lies where it can be reached.
TEST_F(DaySave, RecordsBeyondReachStartSaneAndOnTheDesk) {
    std::string scene = kScene;
    const std::string camera = R"({"type": "Camera"})";
    // The camera gets a known size and a sliding range, because the limits checked below depend on
    // how far the player can see and move the view.
    scene.replace(
        scene.find(camera), camera.size(),
        R"({"type": "Camera", "orthographicSize": 5}, {"type": "CameraController", "LeftEdge": -2, "Limit": 0})");
    const float far = 1e30f;
    GameData g;
    g.ObjectPositionsX = {far, -far, far, -far, far, -far};
    // The fifth fixture has a y of 3, which is on the desk, next to an x far outside. It shows
    // that each axis is brought back separately and a good value is left as it was.
    g.ObjectPositionsY = {far, far, -far, -far, 3, -far};
    g.ObjectRotationsZ = std::vector<float>(6, 0);
    g.ItemIds = {10};
    g.ItemVariations = {-1};
    g.MinigameSituations = {-1};
    g.ItemPositionsX = {-far};
    g.ItemPositionsY = {far};
    g.ItemRotationsZ = {0};
    std::string text = g.ToJson();
    // The counters are raised in the finished text, which relies on them being written as 0
    // without a space. The quotes around the name keep Day from matching NoMoneyLeftDay. At
    // 2147483647 a single further step would overflow an int.
    for (const char* field :
         {"Day", "CustomerCount", "TotalGivedItem", "TrueItem", "GivedOtherItem", "ItemTurn"}) {
        const std::string at = std::string("\"") + field + "\":0";
        text.replace(text.find(at), at.size(), std::string("\"") + field + "\":2147483647");
    }
    PlayerPrefs::SetString("GAMEDATA", text);
    PlayerPrefs::SetInt("LoadGame", 1);
    h->LoadScene(scene);
    h->Step();
    h->Step();
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(Calendar::Instance->Day, 1) << "a day beyond reach starts the count again";

    // 640 x 360 shows 8.9 units either side of the camera, which slides from -2 to 0.
    auto onDesk = [](Vec3 p) { return p.x >= -10.9f && p.x <= 8.9f && p.y >= -5 && p.y <= 5; };
    // The reach runs from -2 - 8.9 = -10.9 on the left to 0 + 8.9 = 8.9 on the right, and 5 units
    // up and down.
    for (engine::GameObject* f : DeskSave::Fixtures()) {
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(onDesk(f->transform().position())) << f->name;
    }
    EXPECT_NEAR(DeskSave::Fixtures()[4]->transform().position().y, 3, 1e-4) << "a place on the desk stays";
    const auto items = DeskItems(gm);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(onDesk(items[0]->transform().position()));

    // Today's counters are small and known. Since 3 and 2 are saved as they are, the oversized
    // totals of the record have been dropped and not added to.
    StatisticManager::Instance->CustomerCount = 3;
    StatisticManager::Instance->TrueItem = 2;
    gm->SaveGame();
    const GameData saved = Stored();
    EXPECT_EQ(saved.Day, 1);
    EXPECT_EQ(saved.CustomerCount, 3);
    EXPECT_EQ(saved.TrueItem, 2);
    // The exact turn does not matter here; a negative one would mean that the counter had run over
    // the top.
    EXPECT_GE(saved.ItemTurn, 0);
}
