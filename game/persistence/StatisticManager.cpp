/*
 * Holds the counts of the current day, combines them with the campaign record into a score, and
 * writes them into the journal's text fields. The counters are public and, apart from the category
 * ones, are only read here. The record and the tutorial flag come through two static callbacks
 * that may be empty, so both are tested before each call; calling an empty std::function would
 * throw.
 */
#include "game/persistence/StatisticManager.h"

#include <cmath>
#include <cstdlib>

#include "engine/Registry.h"
#include "engine/UI.h"
#include "game/persistence/GameData.h"
#include "game/persistence/NumberFormat.h"

namespace game {

StatisticManager* StatisticManager::Instance = nullptr;
std::function<const GameData*()> StatisticManager::DayRecord;
std::function<bool()> StatisticManager::TutorialDay;
CLAIMDESK_COMPONENT(StatisticManager);

void StatisticManager::Describe(engine::Fields<StatisticManager>& f) {
    using S = StatisticManager;
    f.Field("TotalScoreText", &S::TotalScoreText)
        .Field("MnyErnText", &S::MnyErnText)
        .Field("CstmrCntText", &S::CstmrCntText)
        .Field("PhoneNumCntText", &S::PhoneNumCntText)
        .Field("TItemText", &S::TItemText)
        .Field("FItemText", &S::FItemText)
        .Field("SteItemText", &S::SteItemText)
        .Field("DelItemText", &S::DelItemText)
        .Field("TrshItemText", &S::TrshItemText)
        .Field("SecurityText", &S::SecurityText)
        .Field("BlackMarketText", &S::BlackMarketText)
        .Field("DelItemMonText", &S::DelItemMonText)
        .Field("TrshItemMonText", &S::TrshItemMonText)
        .Field("FalseItemMonText", &S::FalseItemMonText)
        .Field("ThiefStolenMonText", &S::ThiefStolenMonText)
        .Method("ShowForJournal", &S::ShowForJournal);
}

void StatisticManager::Awake() {
    // The latest copy to wake takes over without a check, unlike a keeper that lets the first one
    // stay in charge.
    Instance = this;
}
void StatisticManager::OnDestroy() {
    // If another copy has already taken over, its pointer must survive the end of this one.
    if (Instance == this) Instance = nullptr;
}

// Adds the record's totals to today's and weighs them: 100 for each true item and each day, minus
// 100 for each false item, plus money, minus 10 for each trashed item. Without a record the day
// counts as 0, so 5 true, 2 false, 120 earned and 3 trashed give 300 + 120 - 30 = 390.
int StatisticManager::CalculateScore() const {
    const GameData* l = DayRecord ? DayRecord() : nullptr;
    double trueItems = (l ? l->TrueItem : 0) + TrueItem;
    double falseItems = (l ? l->FasleItem : 0) + FalseItem;
    double day = l ? l->Day : 0;
    // A fraction in the summed money is cut off, not rounded: 15.75 counts as 15.
    double money = std::trunc((l ? l->Money : 0) + static_cast<double>(MoneyEarned));
    double trash = (l ? l->TrashItem : 0) + TrashItem;
    double score = 100 * (trueItems - falseItems + day) + money - 10 * trash;
    return static_cast<int>(std::abs(score));
}

void StatisticManager::ShowForJournal() {
    // Texts that are not assigned are skipped, so a journal may show just some of the figures.
    auto set = [](engine::Ref<engine::Text>& t, const std::string& s) {
        if (t) t->text = s;
    };
    set(MnyErnText, std::to_string(MoneyEarned));
    set(CstmrCntText, std::to_string(CustomerCount));
    set(PhoneNumCntText, std::to_string(PhoneNumberCount));
    set(TItemText, std::to_string(TrueItem));
    set(FItemText, std::to_string(FalseItem));
    set(SteItemText, std::to_string(StealingItem));
    set(DelItemText, std::to_string(DeletedItem));
    set(TrshItemText, std::to_string(TrashItem));
    set(SecurityText, FormatFloat(SecurityScore));
    set(BlackMarketText, FormatFloat(BlackMarketScore));
    set(DelItemMonText, std::to_string(DeletedItemMoney));
    set(TrshItemMonText, std::to_string(TrashItemMoney));
    set(FalseItemMonText, std::to_string(FalseItemMoney));
    set(ThiefStolenMonText, std::to_string(ThiefStolenMoney));
    // On a tutorial day the total keeps whatever text it had; with no callback set, the day counts
    // as an ordinary one.
    if (!(TutorialDay && TutorialDay())) set(TotalScoreText, FormatN0(CalculateScore()));
}

// Matching is exact, including case, with two spellings accepted for three of the categories. Any
// other text, the empty one included, counts as an other item, so each call raises exactly one
// counter.
void StatisticManager::CountCategory(const std::string& c) {
    if (c == "Boarding Pass" || c == "BoardingPass")
        ++GivedBoardingPass;
    else if (c == "Accessories" || c == "Accesories")
        ++GivedAccesories;
    else if (c == "Clothing")
        ++GivedClothing;
    else if (c == "Electronic" || c == "Electronics")
        ++GivedElectronic;
    else if (c == "Pharmacy")
        ++GivedPharmacy;
    else if (c == "Personal")
        ++GivedPersonal;
    else
        ++GivedOtherItem;
}

}  // namespace game
