/*
 * Opens the first page at start and hands each later choice to ShowTabPage, with tabs and contents
 * as lists that share one index.
 */
#include "game/presentation/ControlSchemeTab.h"

#include "engine/Registry.h"
#include "engine/UIWidgets.h"
#include "game/presentation/TabPages.h"

namespace game {

CLAIMDESK_COMPONENT(ControlSchemeTab);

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
