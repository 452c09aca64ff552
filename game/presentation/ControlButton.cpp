/*
 * Shows the control hint that fits the stored input mode and switches the pages of the controls
 * help. A ControlButton reads the mode when it is enabled or told to Refresh, so a change made
 * while it is visible needs a Refresh call to appear. ControlSchemeTab opens its first page at the
 * start and leaves the switching to ShowTabPage, which keeps no state.
 */
#include "game/presentation/ControlButton.h"

#include "engine/Registry.h"
#include "engine/Sprite.h"
#include "engine/UIWidgets.h"
#include "game/presentation/Prefs.h"

namespace game {

CLAIMDESK_COMPONENT(ControlButton);
CLAIMDESK_COMPONENT(ControlSchemeTab);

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
    // An image assigned in the scene wins; otherwise the one on this object is looked up and kept
    // for later calls.
    if (!ControlImage) ControlImage = GetComponent<engine::Image>();
    if (!ControlImage) return;
    int mode = PrefInt(FileKeys::inputMode);
    // The order must follow the stored mode numbers, because the mode is used directly as the
    // index.
    engine::Sprite* icons[] = {KeyboardControlIcon, XboxControlIcon, PlaystationControlIcon,
                               SteamDeckControlIcon};
    if (mode < 0 || mode > 3) return;
    // A device without this control (no keyboard key for a pad's shoulder button) shows no hint at all.
    ControlImage->sprite = icons[mode];
    ControlImage->SetEnabled(icons[mode] != nullptr);
    shown_ = mode;
}

void ShowTabPage(const std::vector<engine::Ref<engine::Button>>& tabs,
                 const std::vector<engine::Ref<engine::GameObject>>& contents, int index) {
    // Pages and tabs are walked separately, so the lists may differ in length or have empty
    // entries. An index that fits no page hides them all.
    for (size_t i = 0; i < contents.size(); ++i)
        if (contents[i]) contents[i]->SetActive(static_cast<int>(i) == index);
    // Only the tab's first child is switched; the tab itself stays active and can still be
    // clicked.
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i])
            if (engine::GameObject* lit = tabs[i]->transform().GetChild(0))
                lit->SetActive(static_cast<int>(i) == index);
}

void ControlSchemeTab::Describe(engine::Fields<ControlSchemeTab>& f) {
    f.Field("tabs", &ControlSchemeTab::tabs)
        .Field("contents", &ControlSchemeTab::contents)
        .Method("OpenPanel", &ControlSchemeTab::OpenPanel);
}

void ControlSchemeTab::Start() {
    OpenPanel(0);
}
void ControlSchemeTab::OpenPanel(int index) {
    ShowTabPage(tabs, contents, index);
}

}  // namespace game
