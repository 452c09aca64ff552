#pragma once
// On-screen input hints and the tab pages of the controls help.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Image;
class Button;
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

class ControlSchemeTab : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::Button>> tabs;  // the first child of each is its highlight
    std::vector<engine::Ref<engine::GameObject>> contents;
    static void Describe(engine::Fields<ControlSchemeTab>& f);
    void Start() override;
    void OpenPanel(int index);
};

// Shows page index and the highlight of tab index, hides the others.
void ShowTabPage(const std::vector<engine::Ref<engine::Button>>& tabs,
                 const std::vector<engine::Ref<engine::GameObject>>& contents, int index);

}  // namespace game
