#pragma once
// The tab pages of the controls help.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Button;
}

namespace game {

class ControlSchemeTab : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::Button>> tabs;  // the first child of each is its highlight
    std::vector<engine::Ref<engine::GameObject>> contents;
    static void Describe(engine::Fields<ControlSchemeTab>& f);
    void Start() override;
    void OpenPanel(int index);
};

}  // namespace game
