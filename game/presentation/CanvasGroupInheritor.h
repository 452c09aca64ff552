#pragma once
// A canvas group that copies alpha, interactability and raycast blocking from the group above it.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class CanvasGroupInheritor : public engine::Behaviour {
  public:
    bool inheritAlpha = true, inheritInteractable = true, inheritBlocksRaycasts = true;
    engine::Ref<engine::CanvasGroup> myCanvasGroup;
    static void Describe(engine::Fields<CanvasGroupInheritor>& f);
    void Update() override;
};

}  // namespace game
