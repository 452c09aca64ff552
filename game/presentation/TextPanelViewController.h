#pragma once
// A text box that fits its text: the background grows to the text's width plus Padding, and taller
// when the text needs more lines than the box was drawn for; with Center it grows evenly both ways.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace game {

class TextPanelViewController : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::Image> Image;
    float Padding = 15;
    bool Center = false;
    engine::Vec2 _initialPosition{}, _initialSize{};

    static void Describe(engine::Fields<TextPanelViewController>& f);
    void Start() override;
    void LateUpdate() override;
    void Fit();  // what LateUpdate does; callers that measure the box this frame call it first
    std::string Label() const;
    void SetLabel(const std::string& text);

  private:
    bool started_ = false;
};

}  // namespace game
