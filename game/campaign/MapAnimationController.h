#pragma once
// Starts a named animation state on its object's animator.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class MapAnimationController : public engine::Behaviour {
  public:
    std::string AnimationName;
    static void Describe(engine::Fields<MapAnimationController>& f) {
        f.Field("AnimationName", &MapAnimationController::AnimationName);
    }
    void Start() override {
        if (!AnimationName.empty()) gameObject().SendMessage("PlayState", AnimationName);
    }
};

}  // namespace game
