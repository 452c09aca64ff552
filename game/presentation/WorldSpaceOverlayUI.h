#pragma once
// World-space interface meant to draw over the scene.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Graphic;
class Text;
}  // namespace engine

namespace game {

// Interface depth-test modes, as materials name them.
enum class CompareFunction {
    Disabled,
    Never,
    Less,
    Equal,
    LessEqual,
    Greater,
    NotEqual,
    GreaterEqual,
    Always
};

class WorldSpaceOverlayUI : public engine::Behaviour {
  public:
    CompareFunction desiredUIComparison = CompareFunction::Always;
    std::vector<engine::Ref<engine::Graphic>> uiGraphicsToApplyTo;
    std::vector<engine::Ref<engine::Text>> uiTextsToApplyTo;
    static void Describe(engine::Fields<WorldSpaceOverlayUI>& f);
    // This renderer draws interface canvases after the world already, so there is no material to copy:
    // each target is reported once as skipped.
    void Start() override;
};

}  // namespace game
