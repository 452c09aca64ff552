/*
 * Redraws the puzzle panel's desk strip every frame. Read gathers a fresh State from the timer,
 * the belt and the waiting customers without changing any of them, and LateUpdate turns it into
 * texts, colours and the patience bar. Only the horn needs memory between frames: beltWarned_
 * holds the last warning.
 */
#include "game/tools/DeskWatch.h"

#include <algorithm>
#include <cmath>

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Incoming.h"
#include "game/deskday/Item.h"
#include "game/deskday/Timer.h"
#include "game/visitors/Human.h"

namespace game {

CLAIMDESK_COMPONENT(DeskWatch);

void DeskWatch::Describe(engine::Fields<DeskWatch>& f) {
    using W = DeskWatch;
    f.Field("ClockText", &W::ClockText)
        .Field("BeltText", &W::BeltText)
        .Field("BeltIcon", &W::BeltIcon)
        .Field("Patience", &W::Patience)
        .Field("PatienceFill", &W::PatienceFill)
        .Field("PatienceIcon", &W::PatienceIcon)
        .Field("Alert", &W::Alert)
        .Field("WaveWarning", &W::WaveWarning)
        .Field("LowPatience", &W::LowPatience);
}

void DeskWatch::OnEnable() {
    // Forgetting the last warning lets the horn sound again if one is already due when the strip
    // opens.
    beltWarned_ = false;
    // Measured once only: LateUpdate shrinks and shifts the fill, so measuring again would take a
    // shortened bar for full patience.
    if (engine::SpriteRenderer* fill = PatienceFill.get(); fill && patienceWidth_ == 0) {
        patienceWidth_ = fill->size.x;
        fillX_ = fill->transform().localPosition.x;
    }
    LateUpdate();
}

DeskWatch::State DeskWatch::Read() const {
    State s;
    const Timer* t = Timer::Instance;
    const GameManager* gm = GameManager::Instance;
    if (t) s.secondsLeft = t->TotalSecond;
    if (const Incoming* belt = Incoming::Instance)
        for (const auto& r : belt->Items)
            if (const Item* it = r.get(); it && !it->willDelete) ++s.onBelt;
    if (t && gm && t->Active && s.secondsLeft > 0) {
        const float every = gm->SelectedDifficultyGenerator.NewItemTime;
        if (every > 0) {
            // Time left in the current wave interval. With waves every 20 seconds and 47 passed, 7
            // are used and 13 remain; at 55 only 5 remain, which meets the default WaveWarning.
            const float toWave = every - std::fmod(static_cast<float>(t->PassingTime), every);
            s.beltWarning = s.onBelt > 0 && toWave <= WaveWarning;
        }
    }
    for (const Human* h : engine::GameObject::FindObjectsOfType<Human>())
        if (h->IsWaiting())
            s.patience = s.patience < 0 ? h->sliderValue : std::min(s.patience, h->sliderValue);
    return s;
}

namespace {
// White to warning red and back, about twice a second, on the real clock so it shows at any speed.
engine::Color Pulse(bool on) {
    if (!on) return {1, 1, 1, 1};
    const float k = 0.5f + 0.5f * std::sin(static_cast<float>(engine::Time::unscaledTime) * 9);
    return {1, 1 - 0.65f * k, 1 - 0.7f * k, 1};
}
}  // namespace

void DeskWatch::LateUpdate() {
    const State s = Read();
    if (engine::TextRenderer* c = ClockText.get()) c->text = Timer::Format(std::max(0, s.secondsLeft));
    if (engine::TextRenderer* b = BeltText.get()) b->text = std::to_string(s.onBelt);
    if (engine::SpriteRenderer* icon = BeltIcon.get()) icon->color = Pulse(s.beltWarning);
    if (engine::TextRenderer* b = BeltText.get()) {
        const engine::Color c = Pulse(s.beltWarning);
        // Only the tint pulses; the text keeps its own alpha.
        b->color = {c.r, c.g, c.b, b->color.a};
    }
    // Sounds on the change from no warning to warning, not on each frame it lasts.
    if (s.beltWarning && !beltWarned_)
        if (engine::AudioSource* a = Alert.get(); a && a->clip && a->isActiveAndEnabled()) a->Play();
    beltWarned_ = s.beltWarning;

    if (engine::GameObject* p = Patience.get(); p && p->activeSelf() != (s.patience >= 0))
        p->SetActive(s.patience >= 0);
    // The patience group is hidden by now, and -1 is no real value to draw.
    if (s.patience < 0) return;
    const bool low = s.patience <= LowPatience;
    if (engine::SpriteRenderer* fill = PatienceFill.get()) {
        // Empties towards the left, as the customers' own bars do.
        const float w = patienceWidth_ * std::clamp(s.patience, 0.0f, 1.0f);
        fill->size = {w, fill->size.y};
        // Moving the centre by half the lost width keeps the left edge still: at full width 2 and
        // patience 0.5, the bar is 1 wide and shifts 0.5 left.
        fill->transform().localPosition.x = fillX_ - (patienceWidth_ - w) / 2;
        fill->color = low ? engine::Color{0.9f, 0.25f, 0.22f, 1} : engine::Color{0.36f, 0.78f, 0.39f, 1};
    }
    if (engine::SpriteRenderer* icon = PatienceIcon.get()) icon->color = Pulse(low);
}

}  // namespace game
