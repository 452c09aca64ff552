#pragma once
// The publisher's home screen button: the level after the stored one.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class homeSrc : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<homeSrc>& f);
    void KaiShiYouXi();  // "开始游戏" by name
};

}  // namespace game
