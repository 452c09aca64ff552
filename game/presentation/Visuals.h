#pragma once
// Small visual behaviours: shadows that follow their owner, camera-facing effects, world-space
// interface drawn over the scene, canvas groups that follow the group above, and the page button.
#include <map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Text;
}  // namespace engine

namespace game {

class ObjShadow : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Owner;
    engine::Vec3 AddingVector{0.1f, -0.1f, 0.05f};
    static void Describe(engine::Fields<ObjShadow>& f);
    void LateUpdate() override;
    // Follows owner from now on, drawn with the owner's picture.
    void SetShadow(engine::GameObject* owner);
};

class BillboardFX : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> mainCamera;
    float originalRotation = 0;
    static void Describe(engine::Fields<BillboardFX>& f);
    void Start() override;
    void LateUpdate() override;
};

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

class CanvasGroupInheritor : public engine::Behaviour {
  public:
    bool inheritAlpha = true, inheritInteractable = true, inheritBlocksRaycasts = true;
    engine::Ref<engine::CanvasGroup> myCanvasGroup;
    static void Describe(engine::Fields<CanvasGroupInheritor>& f);
    void Update() override;
};

class HopscotchButton : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<HopscotchButton>& f);
    void Start() override;
    void OpenPage() {}
};

}  // namespace game
