#pragma once
// A sprite drawn only inside a rectangle that moves with a reference object (the phone's screen), so
// what slides past the screen's edge is cut off there. Unturned and unmirrored sprites only. Also
// the puzzle panel's dim: with no sprite it is a plain fill of its colour and size.
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"

namespace game {

class ScreenClippedSprite : public engine::Renderer2D {
  public:
    engine::Sprite* sprite = nullptr;
    engine::Color color{1, 1, 1, 1};
    engine::Ref<engine::GameObject> Screen;  // centre of the clip rectangle; none: no clipping
    engine::Vec2 ScreenSize{3.8f, 6.4f};     // world size of the clip rectangle
    engine::Vec2 size{0, 0};                 // world size override; 0 keeps the sprite's own size
    static void Describe(engine::Fields<ScreenClippedSprite>& f);
    void Draw(const engine::Camera& cam) override;
};

}  // namespace game
