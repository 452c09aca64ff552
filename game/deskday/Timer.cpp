/*
 * Runs the day's countdown as a routine on game time. StartTimer replaces a running count; Count
 * then wakes once a second, updates the totals and the text, ticks the GameManager and rings the
 * bell at zero.
 */
#include "game/deskday/Timer.h"

#include <cstdio>

#include "engine/Time.h"

#include "engine/AudioSource.h"
#include "engine/Registry.h"
#include "engine/UI.h"
#include "game/deskday/GameManager.h"
#include "game/presentation/TextOut.h"

namespace game {

Timer* Timer::Instance = nullptr;
CLAIMDESK_COMPONENT(Timer);

void Timer::Describe(engine::Fields<Timer>& f) {
    f.Field("Active", &Timer::Active)
        .Field("TotalSecond", &Timer::TotalSecond)
        .Field("PassingTime", &Timer::PassingTime);
}

void Timer::Awake() {
    Instance = this;
}
void Timer::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string Timer::Format(int total) {
    char buf[32];
    // 125 gives "02:05".
    std::snprintf(buf, sizeof buf, "%02d:%02d", total / 60, total % 60);
    return buf;
}

void Timer::StartTimer(int timerSecond) {
    // Two running counts would both lower TotalSecond.
    if (routine_) StopRoutine(routine_);
    TotalSecond = timerSecond;
    ShowTime();
    routine_ = StartRoutine(Count(timerSecond));
}

void Timer::ShowTime() {
    SetText(transform().GetChild(1), Format(TotalSecond));
}

engine::Routine Timer::Count(int seconds) {
    // Seconds are counted against a running deadline, so frame boundaries never stretch the day
    // (at 8x a plain one-second wait would overshoot by most of a frame every second).
    double deadline = engine::Time::time;
    for (int counted = 0; counted < seconds;) {
        deadline += 1;
        // The small tolerance keeps rounding from pushing a second into the next frame.
        co_await engine::Until([deadline] { return engine::Time::time + 1e-6 >= deadline; });
        // The deadline has already moved on, so a held second is not made up later.
        if (!Active) continue;
        ++counted;
        --TotalSecond;
        ++PassingTime;
        ShowTime();
        // The tick comes after the update, so it sees the new totals.
        if (GameManager::Instance) GameManager::Instance->TimerTick();
        if (TotalSecond <= 0) {
            PassingTime = 0;
            if (engine::GameObject* bell = transform().GetChild(0))
                if (auto* s = bell->GetComponent<engine::AudioSource>()) s->Play();
        }
    }
    // Marks the count as ended, so StartTimer has nothing to stop.
    routine_ = 0;
}

}  // namespace game
