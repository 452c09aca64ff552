#pragma once
// The pointer drawn as an interface picture that follows the system pointer: normal, holding, and
// holding with the button down, with a label box that opens to the left near the right edge.
// Its rectangle sits on the root canvas anchored at the bottom-left corner.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Image;
class Sprite;
class RectTransform;
}  // namespace engine

namespace game {

enum class SceneMode { Menu, Game, Shop, Map };

class CursorToolTip : public engine::Behaviour {
  public:
    SceneMode Scene = SceneMode::Menu;
    std::vector<engine::Sprite*> Sprites;  // 0 normal, 1 holding, 2 holding with the button down
    engine::Ref<engine::RectTransform> Background;
    engine::Ref<engine::RectTransform> Child;
    engine::Ref<engine::Image> Renderer;

    static void Describe(engine::Fields<CursorToolTip>& f);
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    // The label's local x for a pointer at x on a screen w wide, label box bw wide (all in one unit).
    static float LabelX(float pointerX, float backgroundWidth, float screenWidth);
    int picture() const { return picture_; }

  private:
    void Place();
    void ChoosePicture();
    int picture_ = 0;
};

}  // namespace game
