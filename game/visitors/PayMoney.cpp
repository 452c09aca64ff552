/*
 * Carries a payment from the desk into the player's money. A tap sets move, Update then steps the
 * object towards the Banknote each frame, and on arrival AddMoney books the amount, prints the
 * gain and destroys the object. Nothing is booked before AddMoney runs.
 */
#include "game/visitors/PayMoney.h"

#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/PrintManager.h"
#include "game/deskday/TutorialManager.h"
#include "game/persistence/NumberFormat.h"
#include "game/persistence/StatisticManager.h"
#include "game/presentation/TextOut.h"
#include "game/visitors/Banknote.h"

namespace game {

CLAIMDESK_COMPONENT(PayMoney);

void PayMoney::Describe(engine::Fields<PayMoney>& f) {
    f.Field("Text", &PayMoney::Text)
        .Field("Amount", &PayMoney::Amount)
        .Field("Speed", &PayMoney::Speed)
        .Method("ShowMoney", &PayMoney::ShowMoney)
        .Method("AddMoney", &PayMoney::AddMoney);
}

void PayMoney::ShowMoney(int amount) {
    Amount = amount;
    SetText(Text, "+" + std::to_string(amount));
}

void PayMoney::OnPointerDown(const engine::PointerEventData&) {
    if (move) return;
    move = true;
    // In flight it no longer pushes or blocks the desk objects it passes.
    if (auto* c = GetComponent<engine::Collider2D>()) c->SetTrigger(true);
}

void PayMoney::Update() {
    // Without a Banknote there is no target, so a tapped payment stays where it is, unbooked.
    if (!move || !Banknote::Instance) return;
    engine::Vec3 target = Banknote::Instance->transform().position();
    engine::Vec3 here = transform().position();
    // Distance is measured in x and y only, so a difference in depth cannot delay the arrival.
    if (engine::Vec2::Distance(here.xy(), target.xy()) <= kArrivalDistance) {
        AddMoney();
        return;
    }
    // At speed 12 a frame of 0.02 s moves it 0.24 units; MoveTowards stops at the target, so a
    // long frame cannot overshoot.
    transform().SetPosition(engine::Vec3::MoveTowards(here, target, Speed * engine::Time::deltaTime));
}

void PayMoney::AddMoney() {
    // A repeated call on an object already being destroyed would otherwise book the same amount
    // twice.
    if (IsDestroying()) return;
    if (TutorialManager* t = TutorialManager::Running()) t->MoneyTaken();
    if (GameManager* gm = GameManager::Instance) gm->Money += static_cast<float>(Amount);
    if (StatisticManager::Instance) StatisticManager::Instance->MoneyEarned += Amount;
    if (PrintManager::Instance) {
        const engine::Vec3 p = transform().position();
        PrintManager::Instance->Print("$" + FormatN0(Amount), 2, Banknote::TextPosition({p.x, p.y, -7}),
                                      PrintManager::kGain, 2, 20, true);
    }
    engine::GameObject::Destroy(&gameObject());
}

}  // namespace game
