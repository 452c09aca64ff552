#pragma once
// On the desk suitcase: one brought back closed (its stickers were peeled on an earlier day) shows
// none, as it looked when it was put away.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class PeeledStickers : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<PeeledStickers>&) {}
    void Start() override;
};

}  // namespace game
