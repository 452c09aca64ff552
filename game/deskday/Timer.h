#pragma once
// The day clock: counts active seconds of game time down from the day's length.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Text;
class AudioSource;
}  // namespace engine

namespace game {

class Timer : public engine::Behaviour {
  public:
    static Timer* Instance;
    bool Active = false;  // the clock runs; a held second does not count
    int TotalSecond = 0;  // seconds left
    int PassingTime = 0;  // seconds elapsed today

    static void Describe(engine::Fields<Timer>& f);
    void Awake() override;
    void OnDestroy() override;
    // Stops a running count, sets TotalSecond and counts timerSecond active seconds.
    void StartTimer(int timerSecond);
    // "{0:00}:{1:00}" of minutes and seconds.
    static std::string Format(int totalSeconds);

  private:
    engine::Routine Count(int seconds);
    void ShowTime();
    engine::RoutineId routine_ = 0;
};

}  // namespace game
