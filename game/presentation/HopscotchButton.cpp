/*
 * Wires a click on the button component of the same object to OpenPage; an object without that
 * component is left unwired.
 */
#include "game/presentation/HopscotchButton.h"

#include "engine/Registry.h"
#include "engine/UIWidgets.h"

namespace game {

CLAIMDESK_COMPONENT(HopscotchButton);

void HopscotchButton::Describe(engine::Fields<HopscotchButton>& f) {
    f.Method("OpenPage", &HopscotchButton::OpenPage);
}

void HopscotchButton::Start() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { OpenPage(); });
}

}  // namespace game
