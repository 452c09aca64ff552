#pragma once
// An on-screen input hint: the picture of the stored input device.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

// Shows the picture of the stored input device: 0 keyboard, 1 Xbox, 2 PlayStation, 3 Steam Deck; a device
// without a picture hides the hint.
class ControlButton : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> ControlImage;
    engine::Sprite* KeyboardControlIcon = nullptr;
    engine::Sprite* XboxControlIcon = nullptr;
    engine::Sprite* PlaystationControlIcon = nullptr;
    engine::Sprite* SteamDeckControlIcon = nullptr;

    static void Describe(engine::Fields<ControlButton>& f);
    void OnEnable() override;
    // Re-reads the input mode; a mode outside 0..3 keeps the picture.
    void Refresh();

  private:
    int shown_ = -1;
};

}  // namespace game
