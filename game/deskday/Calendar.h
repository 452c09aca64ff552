#pragma once
// The day number on the desk calendar.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class Calendar : public engine::Behaviour {
  public:
    static Calendar* Instance;
    int Day = 1;
    static void Describe(engine::Fields<Calendar>& f);
    void Awake() override;
    void OnDestroy() override;
    void LoadDay();      // shows Day in the text of the second child
    void IncreaseDay();  // Day + 1, shown
    void PrintSaved();   // "Saved" for 1 s, then the day again

  private:
    void Show(const std::string& s);
    engine::Routine PrintSavedRoutine();
};

}  // namespace game
