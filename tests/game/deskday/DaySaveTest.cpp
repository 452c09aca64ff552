// The desk saved at the end of a day and rebuilt at the start of the next.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "game/content/Configurator.h"
#include "game/deskday/Calendar.h"
#include "game/deskday/DeskSave.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/Note.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/StatisticManager.h"
#include "support/Harness.h"
#include "../persistence/TempDataFolder.h"

using namespace game;
using engine::PlayerPrefs;
using engine::Vec3;

namespace {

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
  {"name": "Manager", "components": [{"type": "GameManager", "NoteObject": "TestNote",
     "Categorizer": {"Items": ["Thing0", "Thing1", "Thing2"]},
     "DifficultyGenerators": [{"id": 0}, {"id": 1}, {"id": 2, "NewDayTime": 100}, {"id": 3}]}]}
]})";

class DaySave : public game::testing::TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        h = std::make_unique<testing_support::Harness>(640, 360, false, 5);
        for (int k = 0; k < 3; ++k)
            h->WriteTemplate("Thing" + std::to_string(k), R"({"name": "Thing)" + std::to_string(k) +
                                                                R"(", "components": [{"type": "SpriteRenderer"},
  {"type": "Item", "ItemId": )" + std::to_string(10 + k) +
                                                                R"(, "Variations": ["items/umbrella_v1", "items/umbrella_v2"]}]})");
        h->WriteTemplate("TestNote", R"({"name": "Note", "components": [{"type": "Note"},
  {"type": "Configurator", "Type": 2, "Id": -1}], "children": [{"name": "Label", "components": [{"type": "TextRenderer"}]}]})");
        PlayerPrefs::SetInt("Speaker", 1);
    }
    void TearDown() override {
        h.reset();
        engine::Time::timeScale = 1;
        TempDataFolder::TearDown();
    }
    GameManager* StartDay(int loadGame) {
        PlayerPrefs::SetInt("LoadGame", loadGame);
        h->LoadScene(kScene);
        h->Step();
        return GameManager::Instance;
    }
    Item* PutItem(GameManager* gm, int k, Vec3 at, float angle) {
        engine::GameObject* go = engine::GameObject::Instantiate("Thing" + std::to_string(k), at, angle);
        Item* it = go->GetComponent<Item>();
        gm->ItemsOnTable.push_back(it);
        return it;
    }
    static GameData Stored() { return *GameData::FromJson(PlayerPrefs::GetString("GAMEDATA")); }
    std::unique_ptr<testing_support::Harness> h;
};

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
    a->ForceVariation(1), a->TakenVariation = 1;
    b->TakenVariation = -1;
    engine::GameObject::Destroy(&gone->gameObject());
    h->Step();

    const auto fixtures = DeskSave::Fixtures();
    for (auto* f : fixtures) ASSERT_NE(f, nullptr);
    for (int i = 0; i < 6; ++i) {
        fixtures[i]->transform().SetPosition({float(i) - 2, 1.5f, fixtures[i]->transform().position().z});
        fixtures[i]->transform().SetAngle(10.0f * i);
    }
    engine::GameObject* note = engine::GameObject::Instantiate("TestNote", Vec3{2, -3, 0.1f}, 370);
    note->GetComponent<Note>()->Text = "53-017";
    note->GetComponent<Configurator>()->Id = 42;

    gm->SaveGame();
    const GameData day1 = Stored();
    EXPECT_EQ(day1.Day, 1);
    EXPECT_EQ(day1.ItemIds, (std::vector<int>{10, 12})) << "the destroyed item is left out";
    EXPECT_EQ(day1.ItemVariations, (std::vector<int>{1, -1}));
    EXPECT_EQ(day1.MinigameSituations, (std::vector<int>{-1, -1}));
    EXPECT_NEAR(day1.ItemRotationsZ[1], 315, 1e-3);
    EXPECT_NEAR(day1.NoteRotationsZ.at(0), 10, 1e-3);
    EXPECT_EQ(day1.ObjectPositionsX.size(), 6u);

    gm = StartDay(1);
    h->Step();
    EXPECT_FALSE(gm->newGame);
    EXPECT_EQ(Calendar::Instance->Day, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("LoadGame"), 0) << "a later restart of the scene is a new start";
    const auto items = DeskItems(gm);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->ItemId, 10);
    EXPECT_EQ(items[0]->TakenVariation, 1);
    EXPECT_EQ(items[0]->Renderer()->sprite, items[0]->Variations[1]);
    EXPECT_EQ(items[1]->TakenVariation, -1) << "a saved -1 gets no random look";
    EXPECT_NEAR(items[1]->transform().position().x, -3, 1e-4);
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

TEST_F(DaySave, AllowanceAndRunningTotals) {
    struct Case {
        int right, wrong, stolen, lost, trash;
        float allowance;
    } cases[] = {{4, 3, 1, 0, 2, 65}, {20, 5, 0, 0, 0, 145}, {25, 0, 4, 9, 3, 100}, {0, 0, 0, 0, 0, 45}};
    for (const auto& c : cases) {
        GameData before;
        before.Day = 3, before.TrueItem = 10, before.FasleItem = 2, before.PurchasedItemCount = 7;
        before.NoMoneyLeftDay = 1;
        PlayerPrefs::SetString("GAMEDATA", before.ToJson());
        GameManager* gm = StartDay(1);
        StatisticManager* s = StatisticManager::Instance;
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
    g.ItemIds = {10, 99, 11, 12};  // 99 has no template; the last entry has no position
    g.ItemVariations = {0, 0, 7, 0};  // 7: no such look
    g.MinigameSituations = {-1, -1, -1, -1};
    g.ItemPositionsX = {1, 2, 3};
    g.ItemPositionsY = {1, 2, 3};
    g.ItemRotationsZ = {0, 0, 0};
    g.ObjectPositionsX = {5, 5, 5};  // three fixtures only
    g.ObjectPositionsY = {1, 1, 1};
    g.ObjectRotationsZ = {0, 0, 0};
    g.NoteNames = {1, 2};
    g.NoteTexts = {"51-000"};
    g.NotePositionsX = {0, 0};
    g.NotePositionsY = {0, 0};
    g.NoteRotationsZ = {0, 0};
    PlayerPrefs::SetString("GAMEDATA", g.ToJson());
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
    GameManager* gm = StartDay(2);
    EXPECT_TRUE(gm->newGame);
    EXPECT_EQ(Calendar::Instance->Day, 1);
    EXPECT_TRUE(log.Contains("Save file not found in "));
}
