/*
 * Apply adds MoneyAddition to the game manager's HumanMoneyAddition, so repeated calls add up.
 * Start first hands the two shop shapes to ShowOpenInShop, then runs the base Start.
 */
#include "game/tools/Stopwatch.h"

#include "engine/Physics.h"
#include "engine/Registry.h"
#include "game/deskday/GameManager.h"

namespace game {

CLAIMDESK_COMPONENT(Stopwatch);

void Stopwatch::Describe(engine::Fields<Stopwatch>& f) {
    f.Field("MoneyAddition", &Stopwatch::MoneyAddition)
        .Field("Open", &Stopwatch::Open)
        .Field("Close", &Stopwatch::Close);
}
void Stopwatch::Start() {
    ShowOpenInShop(Open.get(), Close.get());
    ToolAbilityBase::Start();
}
void Stopwatch::Apply(GameManager& gm) {
    gm.HumanMoneyAddition += MoneyAddition;
}

}  // namespace game
