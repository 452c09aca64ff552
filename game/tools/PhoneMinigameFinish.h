#pragma once
// The goal of the phone puzzle: slides with the pipes at its own height; reaching it wins.
#include "engine/Fields.h"
#include "game/tools/PhoneMinigamePipe.h"

namespace game {

class PhoneMinigameFinish : public PhoneMinigamePipe {
  public:
    static void Describe(engine::Fields<PhoneMinigameFinish>& f);
    void Start() override;
};

}  // namespace game
