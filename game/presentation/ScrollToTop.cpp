/*
 * Sets the normalized position to (0, 1), where y is 1 at the top; a null view is skipped.
 */
#include "game/presentation/ScrollToTop.h"

#include "engine/Registry.h"
#include "engine/UIWidgets.h"

namespace game {

CLAIMDESK_COMPONENT(ScrollToTop);

void ScrollToTop::OnEnable() {
    ScrollTop(GetComponent<engine::ScrollRect>());
}

void ScrollToTop::ScrollTop(engine::ScrollRect* view) {
    if (view) view->SetNormalizedPosition({0, 1});
}

}  // namespace game
