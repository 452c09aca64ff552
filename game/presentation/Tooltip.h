#pragma once
// A label that follows the kit's drawn pointer at a fixed offset (canvas units).
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace game {

class PointerViewController;

class Tooltip : public engine::Behaviour {
  public:
    engine::Vec2 Offset{};
    engine::Ref<PointerViewController> Pointer;

    static void Describe(engine::Fields<Tooltip>& f);
    void LateUpdate() override;
};

}  // namespace game
