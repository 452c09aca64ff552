#pragma once
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

// One pencil stroke: follows the pointer from its press to the release, then stays.
class SignatureMinigamePencil : public engine::Behaviour {
  public:
    bool moveble = true;
    static void Describe(engine::Fields<SignatureMinigamePencil>& f);
    void Update() override;
};

}  // namespace game
