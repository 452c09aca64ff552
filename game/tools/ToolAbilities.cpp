/*
 * Gives each desk tool its effect on the day by changing one value or switch of the GameManager.
 * The base class handles the timing: Start runs or schedules Ability, which checks the tool again
 * and passes the manager to the subclass's Apply. Numeric effects are added or subtracted, so
 * several tools combine, while switches are simply set to true. Stopwatch and SecurityGuardBadge
 * also swap their colliders when they stand in the shop.
 */
#include "game/tools/ToolAbilities.h"

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "game/deskday/GameManager.h"
#include "game/tools/Tool.h"

namespace game {

CLAIMDESK_COMPONENT(ArtPiece);
CLAIMDESK_COMPONENT(SecurityCertificate);
CLAIMDESK_COMPONENT(Stopwatch);
CLAIMDESK_COMPONENT(TipBox);
CLAIMDESK_COMPONENT(Vantilator);
CLAIMDESK_COMPONENT(WallClock);
CLAIMDESK_COMPONENT(CashRegister);
CLAIMDESK_COMPONENT(CourtOrder);
CLAIMDESK_COMPONENT(BlackMarketeerTie);
CLAIMDESK_COMPONENT(SecurityGuardBadge);

const Tool* ToolAbilityBase::tool() const {
    // The Tool sits on the same object as the ability; without one the result is null and Ability
    // does nothing.
    return GetComponent<Tool>();
}

void ToolAbilityBase::Start() {
    const Tool* t = tool();
    if (t && t->InShop) return;
    // CourtOrder's -1 applies inside Start itself, WallClock's 0 still goes through Invoke, and
    // the default waits 1 second.
    if (Delay() < 0)
        Ability();
    else
        Invoke(&ToolAbilityBase::Ability, Delay());
}

void ToolAbilityBase::Ability() {
    const Tool* t = tool();
    // Checked when the delay has run out, not when it began, so a tool switched off meanwhile has
    // no effect. There is no second try if the manager is absent.
    if (t && t->Applies() && GameManager::Instance) Apply(*GameManager::Instance);
}

namespace {
// A shop exhibit shows its open shape; on the desk it keeps its closed one.
void ShowOpenInShop(const Tool* t, engine::Collider2D* open, engine::Collider2D* close) {
    if (!t || !t->InShop) return;
    if (open) open->SetEnabled(true);
    if (close) close->SetEnabled(false);
}
}  // namespace

void ArtPiece::Describe(engine::Fields<ArtPiece>& f) {
    f.Field("WaitMultiplier", &ArtPiece::WaitMultiplier);
}
void ArtPiece::Apply(GameManager& gm) {
    // Added, not assigned: two pieces of 5 raise the manager's value by 10.
    gm.WaitMultiplier += WaitMultiplier;
}

void SecurityCertificate::Describe(engine::Fields<SecurityCertificate>& f) {
    f.Field("MoneyMultiplier", &SecurityCertificate::MoneyMultiplier);
}
void SecurityCertificate::Apply(GameManager& gm) {
    gm.MoneyMultiplier += MoneyMultiplier;
}

void Stopwatch::Describe(engine::Fields<Stopwatch>& f) {
    f.Field("MoneyAddition", &Stopwatch::MoneyAddition)
        .Field("Open", &Stopwatch::Open)
        .Field("Close", &Stopwatch::Close);
}
void Stopwatch::Start() {
    ShowOpenInShop(tool(), Open.get(), Close.get());
    // The base Start must still be called, or the bonus would never be scheduled. For an exhibit
    // it returns at once.
    ToolAbilityBase::Start();
}
void Stopwatch::Apply(GameManager& gm) {
    gm.HumanMoneyAddition += MoneyAddition;
}

void TipBox::Describe(engine::Fields<TipBox>& f) {
    f.Field("TipPossibility", &TipBox::TipPossibility);
}
void TipBox::Apply(GameManager& gm) {
    gm.TipPossibility += TipPossibility;
}

void Vantilator::Describe(engine::Fields<Vantilator>& f) {
    f.Field("SatisfactionMultiplier", &Vantilator::SatisfactionMultiplier);
}
void Vantilator::Apply(GameManager& gm) {
    // Subtracted, unlike the other numeric abilities: a field of 10 lowers the manager's value by
    // 10.
    gm.SatisfactionMultiplier -= SatisfactionMultiplier;
}

void WallClock::Describe(engine::Fields<WallClock>& f) {
    f.Field("TimeAddition", &WallClock::TimeAddition);
}
void WallClock::Apply(GameManager& gm) {
    gm.TimeAddition += TimeAddition;
}

void CashRegister::Apply(GameManager& gm) {
    // A switch, so a second register changes nothing more.
    gm.SafeCashRegister = true;
}

void CourtOrder::Apply(GameManager& gm) {
    gm.IgnoreHouse = true;
    engine::Log::Info("Court order on the desk: unpaid house money no longer ends the campaign");
}

void BlackMarketeerTie::Apply(GameManager& gm) {
    gm.EasyBlackMinigames = true;
}

void SecurityGuardBadge::Describe(engine::Fields<SecurityGuardBadge>& f) {
    f.Field("Open", &SecurityGuardBadge::Open).Field("Close", &SecurityGuardBadge::Close);
}
void SecurityGuardBadge::Start() {
    // The shape swap touches only exhibits and the base Start only desk tools, so one of the two
    // calls does nothing for a given badge.
    ShowOpenInShop(tool(), Open.get(), Close.get());
    ToolAbilityBase::Start();
}
void SecurityGuardBadge::Apply(GameManager& gm) {
    gm.AutoMinigame = true;
}

}  // namespace game
