#include "game/visitors/Thief.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/PrintManager.h"
#include "game/persistence/StatisticManager.h"

namespace game {

CLAIMDESK_COMPONENT(Thief);

void Thief::Describe(engine::Fields<Thief>& f) {
    using T = Thief;
    f.Field("StealingMoneyPercent", &T::StealingMoneyPercent)
        .Field("SprayDamage", &T::SprayDamage)
        .Field("HandDamage", &T::HandDamage)
        .Field("IsSpray", &T::IsSpray)
        .Field("Slider", &T::Slider)
        .Field("MessageBox", &T::MessageBox)
        .Field("health", &T::health)
        .Field("dieOnce", &T::dieOnce)
        .Method("Arrived", &T::Arrived)
        .Method("StealMoney", &T::StealMoney)
        .Method("Leave", &T::Leave)
        .Method("TutorialControl", &T::TutorialControl)
        .Method("Leaved", &T::Leaved);
}

void Thief::Start() {
    animator = GetComponent<engine::Animator>();
    engine::Log::Info("A thief comes to the counter");
}

void Thief::Update() {
    if (Slider) Slider->fillAmount = std::max(0.0f, health);
    if (health <= 0 && !dieOnce) {
        Leave();
        dieOnce = true;
        if (animator) animator->speed = 1;
    }
    if (IsSpray) health -= SprayDamage * engine::Time::deltaTime;
}

void Thief::Arrived() {
    if (MessageBox) MessageBox->SetActive(true);
}

int Thief::StealAmount(float money) const {
    // A negative balance has nothing to take.
    const float share = std::trunc(money / 100 * StealingMoneyPercent);
    return static_cast<int>(std::clamp(share, 0.0f, static_cast<float>(kStealCap)));
}

void Thief::StealMoney() {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->SafeCashRegister) return;
    const int c = StealAmount(gm->Money);
    gm->Money -= static_cast<float>(c);
    if (StatisticManager* s = StatisticManager::Instance) {
        s->MoneyEarned -= c;
        s->ThiefStolenMoney += c;
    }
    const engine::Vec3 p = transform().position();
    if (PrintManager::Instance)
        PrintManager::Instance->Print("-$" + std::to_string(c), 2, {p.x, p.y - 3, -7}, PrintManager::kLoss, 2,
                                      20, true);
}

void Thief::Leave() {
    if (MessageBox) MessageBox->SetActive(false);
    // A grunt as he gives up and runs.
    if (auto* a = GetComponent<engine::AudioSource>(); a && a->clip) a->Play();
    if (animator && animator->HasState("Leaving"))
        animator->Play("Leaving");
    else
        Leaved();  // no walk to wait for
}

void Thief::TutorialControl() {
    // In the tutorial he freezes before the till until the player sprays him away.
    if (GameManager::Instance && GameManager::Instance->Tutorial && animator) animator->speed = 0;
}

void Thief::Leaved() {
    if (GameManager::Instance && GameManager::Instance->Tutorial && TutorialThiefGone) TutorialThiefGone();
    gameObject().SetActive(false);
}

}  // namespace game
