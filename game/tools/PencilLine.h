#pragma once
#include <vector>

#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Render.h"

namespace engine {
class Sprite;
}

namespace game {

// Draws the path its object has travelled as a line of stamped dots (the pencil's trace).
class PencilLine : public engine::Renderer2D {
  public:
    engine::Sprite* sprite = nullptr;
    engine::Color color{1, 1, 1, 1};
    float spacing = 0.04f;  // world units between stamps
    static void Describe(engine::Fields<PencilLine>& f);
    void Start() override;
    void LateUpdate() override;
    void Draw(const engine::Camera& cam) override;
    const std::vector<engine::Vec2>& points() const { return points_; }

  private:
    void Record();
    std::vector<engine::Vec2> points_;  // world positions, in travel order
};

}  // namespace game
