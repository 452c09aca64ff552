#pragma once
// The day's counters: money, customers, hand-overs by outcome and category, items lost, stolen or
// thrown away, solved puzzles, the security and black-market scores. One per desk scene.
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Text;
}

namespace game {

struct GameData;

class StatisticManager : public engine::Behaviour {
  public:
    static StatisticManager* Instance;

    // What the score needs from the desk above this layer, set by the desk's manager while it lives
    // and empty otherwise: the record loaded at the start of the day, and whether the day is the
    // tutorial.
    static std::function<const GameData*()> DayRecord;
    static std::function<bool()> TutorialDay;

    int MoneyEarned = 0;
    int CustomerCount = 0;
    int PhoneNumberCount = 0;
    int TotalGivedItem = 0;
    int TrueItem = 0, FalseItem = 0;
    int StealingItem = 0;
    int DeletedItem = 0;
    int TrashItem = 0;
    int CollectedStickers = 0;
    int MinigamesComplated = 0;
    int PurchasedItemCount = 0;
    int GivedBoardingPass = 0, GivedAccesories = 0, GivedClothing = 0, GivedElectronic = 0, GivedPharmacy = 0,
        GivedPersonal = 0, GivedOtherItem = 0;
    float SecurityScore = 0, BlackMarketScore = 0;
    int DeletedItemMoney = 0, TrashItemMoney = 0, FalseItemMoney = 0, ThiefStolenMoney = 0;
    int RotationReseted = 0;

    engine::Ref<engine::Text> TotalScoreText, MnyErnText, CstmrCntText, PhoneNumCntText, TItemText, FItemText,
        SteItemText, DelItemText, TrshItemText, SecurityText, BlackMarketText, DelItemMonText,
        TrshItemMonText, FalseItemMonText, ThiefStolenMonText;

    static void Describe(engine::Fields<StatisticManager>& f);
    void Awake() override;
    void OnDestroy() override;

    // The campaign score from the record loaded at the start of the day and today's counters.
    int CalculateScore() const;
    void ShowForJournal();
    void AchievementControl() {}
    // Counts a hand-over into the category counters ("Boarding Pass", "Accessories", ...).
    void CountCategory(const std::string& category);
};

}  // namespace game
