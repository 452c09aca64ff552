// The puzzle state of desk items across the end-of-day save and the next day's load.
#include <gtest/gtest.h>

#include "MinigameFixture.h"
#include "engine/PlayerPrefs.h"
#include "game/persistence/GameData.h"
#include "game/tools/CleaningMinigameTrigger.h"

using namespace game;
using engine::GameObject;
using engine::PlayerPrefs;

namespace {

class PuzzleSave : public minigames_testing::PuzzleDesk {
  protected:
    // A desk that saves (no tutorial flag) with every trigger kind's item in its templates.
    GameManager* StartDay(const GameData& g) {
        PlayerPrefs::SetString("GAMEDATA", g.ToJson());
        PlayerPrefs::SetInt("LoadGame", 1);
        PlayerPrefs::SetInt("Speaker", 1);
        h->WriteTemplate("Plain", R"({"name": "Plain", "components": [{"type": "Item", "ItemId": 30}]})");
        h->LoadScene(R"({"name": "Desk", "objects": [
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Saves", "components": [{"type": "SaveManager"}, {"type": "StatisticManager"}]},
  {"name": "Host", "components": [{"type": "MinigameManager"}]},
  {"name": "Manager", "components": [{"type": "GameManager",
     "Categorizer": {"Items": ["Plain", "Thing0", "Thing1", "Thing2", "Thing3", "Thing4", "Thing5"]},
     "DifficultyGenerators": [{"id": 0}, {"id": 1}, {"id": 2}, {"id": 3}]}]}]})");
        h->Step(2);
        return GameManager::Instance;
    }
    static GameData Stored() { return *GameData::FromJson(PlayerPrefs::GetString("GAMEDATA")); }
};

GameData Record(std::vector<int> ids, std::vector<int> states) {
    GameData g;
    g.Day = 2;
    const size_t n = ids.size();
    g.ItemIds = std::move(ids);
    g.MinigameSituations = std::move(states);
    g.ItemVariations.assign(n, -1);
    g.ItemRotationsZ.assign(n, 0);
    g.ItemPositionsY.assign(n, 0);
    for (size_t i = 0; i < n; ++i) g.ItemPositionsX.push_back(static_cast<float>(i) * 1.5f - 5);
    return g;
}

// Each kind saved open and saved closed comes back exactly so, many times over (the creation roll
// would flip some of them), and is saved back the same; an item without a puzzle stays -1.
TEST_F(PuzzleSave, OpenClosedAndNoPuzzleSurviveTheNight) {
    std::vector<int> ids{30}, states{-1};
    for (int kind = 0; kind < kMinigameKinds; ++kind)
        for (int rep = 0; rep < 3; ++rep)
            for (int state : {1, 0}) ids.push_back(40 + kind), states.push_back(state);
    gm = StartDay(Record(ids, states));
    ASSERT_TRUE(gm);
    ASSERT_EQ(gm->ItemsOnTable.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        GameObject* go = &gm->ItemsOnTable[i]->gameObject();
        EXPECT_EQ(PuzzleStateOf(*go), states[i]);
        if (auto* c = go->GetComponent<CleaningMinigameTrigger>()) {
            EXPECT_EQ(c->IsClean, states[i] == 0) << "a closed cleaning item counts as clean";
        }
        if (auto* t = go->GetComponent<MinigameTrigger>()) {
            EXPECT_EQ(IndicatorShown(t), states[i] == 1);
        }
    }
    gm->SaveGame();
    EXPECT_EQ(Stored().MinigameSituations, states);
}

TEST_F(PuzzleSave, UnknownStatesLeaveTheCreationRollInCharge) {
    gm = StartDay(Record({44, 44, 30}, {7, -1, 1}));
    ASSERT_TRUE(gm);
    ASSERT_EQ(gm->ItemsOnTable.size(), 3u);
    // The signature puzzle is always playable when its roll runs; a puzzle state on an item without
    // a puzzle changes nothing.
    EXPECT_EQ(PuzzleStateOf(gm->ItemsOnTable[0]->gameObject()), 1);
    EXPECT_FALSE(gm->ItemsOnTable[0]->GetComponent<MinigameTrigger>()->ForceOpened);
    EXPECT_EQ(PuzzleStateOf(gm->ItemsOnTable[1]->gameObject()), 1);
    EXPECT_EQ(PuzzleStateOf(gm->ItemsOnTable[2]->gameObject()), -1);
}

}  // namespace
