/*
 * Each frame this copies the chosen settings from the nearest canvas group above the object to the
 * object's own group. The copy replaces the group's own values, so a setting changed by hand lasts
 * only while its inherit flag is off.
 */
#include "game/presentation/CanvasGroupInheritor.h"

#include "engine/Registry.h"
#include "engine/UI.h"

namespace game {

CLAIMDESK_COMPONENT(CanvasGroupInheritor);

void CanvasGroupInheritor::Describe(engine::Fields<CanvasGroupInheritor>& f) {
    f.Field("inheritAlpha", &CanvasGroupInheritor::inheritAlpha)
        .Field("inheritInteractable", &CanvasGroupInheritor::inheritInteractable)
        .Field("inheritBlocksRaycasts", &CanvasGroupInheritor::inheritBlocksRaycasts)
        .Field("myCanvasGroup", &CanvasGroupInheritor::myCanvasGroup);
}

void CanvasGroupInheritor::Update() {
    if (!myCanvasGroup) myCanvasGroup = GetComponent<engine::CanvasGroup>();
    engine::Transform* parent = transform().parent();
    // The search starts at the parent, so the object's own group is not taken for the one above.
    auto* above = parent ? parent->gameObject().GetComponentInParent<engine::CanvasGroup>() : nullptr;
    if (!myCanvasGroup || !above) return;
    if (inheritAlpha) myCanvasGroup->alpha = above->alpha;
    if (inheritInteractable) myCanvasGroup->interactable = above->interactable;
    if (inheritBlocksRaycasts) myCanvasGroup->blocksRaycasts = above->blocksRaycasts;
}

}  // namespace game
