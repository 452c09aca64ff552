#pragma once
// Starts its scroll view at the top each time it is enabled.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class ScrollRect;
}

namespace game {

class ScrollToTop : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<ScrollToTop>&) {}
    void OnEnable() override;
    static void ScrollTop(engine::ScrollRect* view);
};

}  // namespace game
