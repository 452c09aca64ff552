#pragma once
// An object whose look the host's switch controls: on the switch's "-1" its events run and, when
// isClose is set, it hides.
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/UIEvent.h"

namespace game {

class OvtraEventByAnd : public engine::Behaviour {
  public:
    engine::UIEvent<> ue;
    bool isClose = false;

    static void Describe(engine::Fields<OvtraEventByAnd>& f);
    void OnEnable() override;
    void Run();
};

}  // namespace game
