#pragma once
// A floating text: rises at Speed units a second and fades over the last part of its flight.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class PrintedText : public engine::Behaviour {
  public:
    float Speed = 2;
    static void Describe(engine::Fields<PrintedText>& f) { f.Field("Speed", &PrintedText::Speed); }
    void Update() override;
};

}  // namespace game
