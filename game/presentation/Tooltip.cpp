/*
 * Keeps the object beside the pointer: each LateUpdate converts the pointer's position into the
 * rectangle's anchored coordinates and adds Offset. Without a rectangle or a Pointer it is left
 * where it is.
 */
#include "game/presentation/Tooltip.h"

#include "engine/Registry.h"
#include "engine/UI.h"
#include "game/presentation/PointerViewController.h"
#include "game/presentation/View.h"

namespace game {

CLAIMDESK_COMPONENT(Tooltip);

void Tooltip::Describe(engine::Fields<Tooltip>& f) {
    f.Field("Offset", &Tooltip::Offset).Field("Pointer", &Tooltip::Pointer);
}

void Tooltip::LateUpdate() {
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt || !Pointer) return;
    const engine::Vec2 at = View::AnchoredAt(*rt, Pointer->Position());
    rt->anchoredPosition = {at.x + Offset.x, at.y + Offset.y};
}

}  // namespace game
