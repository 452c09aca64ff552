#pragma once
// A cable of the bomb: a press cuts it once (its collider goes, the cut picture shows) and reports its
// colour to the bomb.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace engine {
class Sprite;
}

namespace game {

class BombMinigameCable : public engine::Behaviour {
  public:
    int SpriteId = 0;  // the picture shown once cut
    std::vector<engine::Sprite*> Sprites;
    engine::Color CableColor{1, 1, 1, 1};  // what the cut reports
    static void Describe(engine::Fields<BombMinigameCable>& f);
    void OnPointerDown(const engine::PointerEventData& e) override;
    void Cut();
    bool IsCut() const { return cut_; }

  private:
    bool cut_ = false;
};

}  // namespace game
