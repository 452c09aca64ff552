/*
 * Binds each tuning value of a difficulty record to a name through engine::Fields. The record is a
 * plain struct held by GameManager, not a component, so it has no component registration.
 * GameManager takes the length of the day and the morning's money from the selected record.
 */
#include "game/deskday/DifficultyGenerator.h"

namespace game {

void DifficultyGenerator::Describe(engine::Fields<DifficultyGenerator>& f) {
    using D = DifficultyGenerator;
    // The string and the member are independent: a member can be renamed in C++ while its string
    // stays the same, but changing a string changes the name under which the value is described. A
    // value added to the struct needs its own line here, otherwise it is not part of the
    // description.
    f.Field("id", &D::id)
        .Field("BasicMode", &D::BasicMode)
        .Field("TrashPunishment", &D::TrashPunishment)
        .Field("SpecialHumanPossibility", &D::SpecialHumanPossibility)
        .Field("ThiefPossibility", &D::ThiefPossibility)
        .Field("BlackMarketeerPossibility", &D::BlackMarketeerPossibility)
        .Field("TroublePossibility", &D::TroublePossibility)
        .Field("HomelessPossibility", &D::HomelessPossibility)
        .Field("NewDayTime", &D::NewDayTime)
        .Field("NewDayAddingMoney", &D::NewDayAddingMoney)
        .Field("NewItemTime", &D::NewItemTime)
        .Field("HumanWaitTimeDecrease", &D::HumanWaitTimeDecrease)
        .Field("MaxHumanWaitTimeDecrease", &D::MaxHumanWaitTimeDecrease)
        .Field("NewHumanTimes", &D::NewHumanTimes)
        .Field("TableItemSelectChance", &D::TableItemSelectChance)
        .Field("TrueItemMoney", &D::TrueItemMoney)
        .Field("StandbyTime", &D::StandbyTime)
        .Field("NoItemSatisfaction", &D::NoItemSatisfaction)
        .Field("FalseItemSatisfaction", &D::FalseItemSatisfaction)
        .Field("TrueItemSatisfaction", &D::TrueItemSatisfaction)
        .Field("SecurityNoItemScore", &D::SecurityNoItemScore)
        .Field("SecurityFalseItemScore", &D::SecurityFalseItemScore)
        .Field("SecurityTrueItemScore", &D::SecurityTrueItemScore)
        .Field("BlackMarketeerNoItemScore", &D::BlackMarketeerNoItemScore)
        .Field("BlackMarketeerFalseItemScore", &D::BlackMarketeerFalseItemScore)
        .Field("BlackMarketeerTrueItemScore", &D::BlackMarketeerTrueItemScore);
}

}  // namespace game
