#pragma once
// A logo that reacts to the pointer only through its reactor's own looks: selecting it does nothing.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class ReactToPointer;

class BriskLogoViewController : public engine::Behaviour {
  public:
    engine::Ref<game::ReactToPointer> ReactToPointer;

    static void Describe(engine::Fields<BriskLogoViewController>& f);
    void Start() override;
};

}  // namespace game
