/*
 * Starts the end-of-frame layout rebuild on each enable; an object without a text is skipped.
 */
#include "game/content/LayoutText.h"

#include "engine/Registry.h"
#include "engine/UI.h"
#include "game/content/SceneText.h"

namespace game {

void LayoutText::OnEnable() {
    if (GetComponent<engine::Text>()) StartRoutine(RebuildLayoutAtEndOfFrame(&gameObject()));
}

CLAIMDESK_COMPONENT(LayoutText);

}  // namespace game
