/*
 * Takes a visitor through arriving, waiting and leaving. Awake closes him to items, and Arrived
 * opens him and starts two timers of the same length: a routine that drains the bar and an Invoke
 * that calls Leave. WalkOut ends the wait and leads to Leaved, directly if there is no "Leaving"
 * state. The flags waiting_ and left_ only move forward, so one instance serves one visit.
 */
#include "game/visitors/WaitingVisitor.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/visitors/VisitorLines.h"

namespace game {

CLAIMDESK_COMPONENT(WaitingVisitor);

void WaitingVisitor::Describe(engine::Fields<WaitingVisitor>& f) {
    using W = WaitingVisitor;
    f.Base<ItemCollecter>()
        .Field("StandbyTime", &W::StandbyTime)
        .Field("Slider", &W::Slider)
        .Field("MessageBox", &W::MessageBox)
        .Field("MessageText", &W::MessageText)
        .Field("Dialogues", &W::Dialogues)
        .Field("sliderValue", &W::sliderValue)
        .Method("Arrived", &W::Arrived)
        .Method("Leave", &W::Leave)
        .Method("Leaved", &W::Leaved);
}

void WaitingVisitor::Awake() {
    animator = GetComponent<engine::Animator>();
    // Nothing can be handed to him while he walks in.
    SetReceiving(false);
}

void WaitingVisitor::Start() {
    if (!animator) animator = GetComponent<engine::Animator>();
    engine::Log::Info(gameObject().name + " comes to the counter");
}

void WaitingVisitor::Arrived() {
    // A repeated arrival would start a second bar and a second timed Leave, and one after the exit
    // would reopen him to items.
    if (waiting_ || left_) return;
    waiting_ = true;
    SetReceiving(true);
    if (MessageBox) MessageBox->SetActive(true);
    if (MessageText)
        if (const std::string line = Line(); !line.empty()) MessageText->text = line;
    // His voice as he speaks up.
    if (auto* a = GetComponent<engine::AudioSource>(); a && a->clip) a->Play();
    StartRoutine(SetSlider(StandbyTime));
    // Leave is virtual, so a call through this pointer reaches an override such as Trouble's. The
    // bar is only a display; this timer is what ends the wait.
    Invoke(&WaitingVisitor::Leave, StandbyTime);
}

engine::Routine WaitingVisitor::SetSlider(float totalWaitTime) {
    float elapsed = 0;
    // With 30 seconds to wait, 7.5 elapsed puts the bar at 0.75. A total of zero or less skips the
    // loop, and with it the division, and the bar is simply emptied.
    while (elapsed < totalWaitTime) {
        elapsed += engine::Time::deltaTime;
        sliderValue = 1 - std::clamp(elapsed / totalWaitTime, 0.0f, 1.0f);
        if (Slider) Slider->fillAmount = sliderValue;
        co_await engine::NextFrame();
    }
    if (Slider) Slider->fillAmount = 0;
}

std::string WaitingVisitor::Line() const {
    return DialogueText(PickLine(Dialogues));
}

void WaitingVisitor::Leave() {
    WalkOut();
}

void WaitingVisitor::CancelLeave() {
    // Must name the same method that Arrived passed to Invoke.
    CancelInvoke(&WaitingVisitor::Leave);
}

void WaitingVisitor::WalkOut() {
    // An early exit has to drop the timed Leave, or it would come due during the walk and start
    // the exit again.
    CancelLeave();
    waiting_ = false;
    left_ = true;
    SetReceiving(false);
    if (MessageBox) MessageBox->SetActive(false);
    if (animator && animator->HasState("Leaving"))
        animator->Play("Leaving");
    else
        Leaved();  // no walk to wait for
}

void WaitingVisitor::Leaved() {
    gameObject().SetActive(false);
}

// Works by switching every Collider2D on his object, so anything else that relies on those
// colliders stops with them.
void WaitingVisitor::SetReceiving(bool on) {
    for (auto* c : gameObject().GetComponents<engine::Collider2D>()) c->SetEnabled(on);
}

}  // namespace game
