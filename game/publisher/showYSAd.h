#pragma once
// A native ad on a click of any button under this object, hidden ones included.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Button;
}

namespace game {

class showYSAd : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::Button>> objs;
    static void Describe(engine::Fields<showYSAd>& f);
    void Start() override;
};

}  // namespace game
