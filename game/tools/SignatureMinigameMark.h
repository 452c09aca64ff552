#pragma once
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace game {

// A spot along a signature; the held pencil passing over its collider counts it once.
class SignatureMinigameMark : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<SignatureMinigameMark>&) {}
    void Update() override;

  private:
    // The pointer is sampled once a frame; the path between two samples counts too, so a quick
    // stroke does not skip marks.
    bool PathCrosses(engine::Vec2 from, engine::Vec2 to) const;
    engine::Vec2 last_{};
    bool held_ = false;
};

}  // namespace game
