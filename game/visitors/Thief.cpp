/*
 * Runs one thief's visit from the greeting to his disappearance. Arrived shows the bubble,
 * StealMoney moves the money, and Leave starts the walk out that ends in Leaved, which switches
 * the object off. Meanwhile Update drains health while the spray holds IsSpray on, and at zero it
 * calls Leave itself. The leaving_ flag is shared by these paths, so the walk starts once.
 */
#include "game/visitors/Thief.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/PrintManager.h"
#include "game/deskday/TutorialManager.h"
#include "game/persistence/StatisticManager.h"
#include "game/visitors/VisitorLines.h"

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
        .Field("MessageText", &T::MessageText)
        .Field("Dialogues", &T::Dialogues)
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
    // Tested before this frame's drain, so health that reaches zero below is acted on in the next
    // frame. dieOnce keeps this block from running again while health stays at or below zero.
    if (health <= 0 && !dieOnce) {
        // A grunt as he gives up and runs, unless he is already on his way out with the money.
        if (!leaving_)
            if (auto* a = GetComponent<engine::AudioSource>(); a && a->clip) a->Play();
        Leave();
        dieOnce = true;
        // TutorialControl may have set the speed to 0; left there, the walk out would stand still.
        if (animator) animator->speed = 1;
    }
    // Scaled by the frame time: at the default 0.5 per second, full health of 1 lasts two seconds
    // of spraying.
    if (IsSpray) health -= SprayDamage * engine::Time::deltaTime;
}

void Thief::Arrived() {
    if (MessageBox) MessageBox->SetActive(true);
    if (MessageText)
        if (const std::string line = DialogueText(PickLine(Dialogues)); !line.empty())
            MessageText->text = line;
}

// Whole dollars, rounded towards zero and then limited to 0 up to kStealCap. At 10 percent, 257
// gives 25, 1500 gives 150 and is cut to 100, and -40 gives -4 and is raised to 0.
int Thief::StealAmount(float money) const {
    // A negative balance has nothing to take.
    const float share = std::trunc(money / 100 * StealingMoneyPercent);
    return static_cast<int>(std::clamp(share, 0.0f, static_cast<float>(kStealCap)));
}

void Thief::StealMoney() {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->SafeCashRegister) return;
    // The one whole amount is used for the balance, both statistics and the printed text, so they
    // agree.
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
    // Once on his way out (sprayed away, or off with the money) the walk is not restarted.
    if (leaving_) return;
    leaving_ = true;
    if (MessageBox) MessageBox->SetActive(false);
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
    if (TutorialManager* t = TutorialManager::Running()) t->ThiefLeft();
    gameObject().SetActive(false);
}

}  // namespace game
