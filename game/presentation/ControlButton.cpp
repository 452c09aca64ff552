/*
 * Each time the hint is enabled it reads the stored input mode and shows the matching picture. A
 * change of mode while the hint stays enabled needs a call to Refresh, which is also offered by
 * name through Describe.
 */
#include "game/presentation/ControlButton.h"

#include "engine/Registry.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "game/presentation/Prefs.h"

namespace game {

CLAIMDESK_COMPONENT(ControlButton);

void ControlButton::Describe(engine::Fields<ControlButton>& f) {
    using C = ControlButton;
    f.Field("ControlImage", &C::ControlImage)
        .Field("KeyboardControlIcon", &C::KeyboardControlIcon)
        .Field("XboxControlIcon", &C::XboxControlIcon)
        .Field("PlaystationControlIcon", &C::PlaystationControlIcon)
        .Field("SteamDeckControlIcon", &C::SteamDeckControlIcon)
        .Method("Refresh", &C::Refresh);
}

void ControlButton::OnEnable() {
    Refresh();
}

void ControlButton::Refresh() {
    if (!ControlImage) ControlImage = GetComponent<engine::Image>();
    if (!ControlImage) return;
    int mode = PrefInt(FileKeys::inputMode);
    // The order must match the stored mode numbers, as the mode is the index: 2 picks
    // PlaystationControlIcon.
    engine::Sprite* icons[] = {KeyboardControlIcon, XboxControlIcon, PlaystationControlIcon,
                               SteamDeckControlIcon};
    // Guards the array index; a mode such as 4 leaves the picture and its visibility as they were.
    if (mode < 0 || mode > 3) return;
    // A device without this control (no keyboard key for a pad's shoulder button) shows no hint at all.
    ControlImage->sprite = icons[mode];
    ControlImage->SetEnabled(icons[mode] != nullptr);
    shown_ = mode;
}

}  // namespace game
