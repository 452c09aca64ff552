#pragma once
// The tuning of one difficulty: authored with the desk scene, one record per difficulty 0 to 3.
#include <vector>

#include "engine/Fields.h"

namespace game {

struct DifficultyGenerator {
    int id = 0;
    bool BasicMode = false;
    bool TrashPunishment = false;
    float SpecialHumanPossibility = 0;  // percent
    float ThiefPossibility = 0;         // percent; used as ThiefPossibility + 1
    float BlackMarketeerPossibility = 0;
    float TroublePossibility = 0;
    float HomelessPossibility = 0;
    float NewDayTime = 180;        // clock seconds of the working day
    float NewDayAddingMoney = 50;  // money handed out at the start of each day
    float NewItemTime = 10;        // clock seconds between item waves
    float HumanWaitTimeDecrease = 0;
    float MaxHumanWaitTimeDecrease = 0;
    std::vector<float> NewHumanTimes;  // arrival period of each counter slot
    int TableItemSelectChance = 50;    // percent
    float TrueItemMoney = 20;
    float StandbyTime = 40;
    float NoItemSatisfaction = 0;
    float FalseItemSatisfaction = 0;
    float TrueItemSatisfaction = 0;
    float SecurityNoItemScore = 0, SecurityFalseItemScore = 0, SecurityTrueItemScore = 0;
    float BlackMarketeerNoItemScore = 0, BlackMarketeerFalseItemScore = 0, BlackMarketeerTrueItemScore = 0;

    static void Describe(engine::Fields<DifficultyGenerator>& f);
};

}  // namespace game
