#pragma once
// A panel that closes itself (by its animation or button).
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class DayAnnouncer : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<DayAnnouncer>& f) { f.Method("CloseMe", &DayAnnouncer::CloseMe); }
    void CloseMe() { gameObject().SetActive(false); }
};

}  // namespace game
