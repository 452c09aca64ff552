#pragma once
// The note the homeless man leaves: double-clicked or right-pressed, it opens the special-note panel
// with its text and shrinks away.
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Routine.h"

namespace game {

class SpecialNote : public engine::Behaviour {
  public:
    int Id = 0;  // localized text id
    float clickCount = 0;
    float firstClickTime = -1;
    float doubleClickThreshold = 0.3f;

    static void Describe(engine::Fields<SpecialNote>& f);
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OpenNote();
    bool IsOpened() const { return opened_; }

  private:
    engine::Routine ShrinkAway();
    bool opened_ = false;
};

}  // namespace game
