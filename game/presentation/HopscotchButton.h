#pragma once
// The page button: its button's click opens the page.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class HopscotchButton : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<HopscotchButton>& f);
    void Start() override;
    void OpenPage() {}
};

}  // namespace game
