#pragma once
// A scene text whose layout is rebuilt at the end of the frame each time it is enabled.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class LayoutText : public engine::Behaviour {
  public:
    void OnEnable() override;
    static void Describe(engine::Fields<LayoutText>&) {}
};

}  // namespace game
