/*
 * Gathers the graphics and texts a world-space interface names and logs one line for each,
 * changing nothing about how they are drawn. The comparison mode is bound as data but not
 * consulted in Start.
 */
#include "game/presentation/WorldSpaceOverlayUI.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/UI.h"

namespace game {

CLAIMDESK_COMPONENT(WorldSpaceOverlayUI);

namespace {
const bool kEnumNames = [] {
    // One name per CompareFunction value, in declaration order; a value added to the enum needs
    // its name at the same place.
    engine::EnumNames::Register<CompareFunction>(
        {"Disabled", "Never", "Less", "Equal", "LessEqual", "Greater", "NotEqual", "GreaterEqual", "Always"});
    return true;
}();
}  // namespace

void WorldSpaceOverlayUI::Describe(engine::Fields<WorldSpaceOverlayUI>& f) {
    f.Field("desiredUIComparison", &WorldSpaceOverlayUI::desiredUIComparison)
        .Field("uiGraphicsToApplyTo", &WorldSpaceOverlayUI::uiGraphicsToApplyTo)
        .Field("uiTextsToApplyTo", &WorldSpaceOverlayUI::uiTextsToApplyTo);
}

void WorldSpaceOverlayUI::Start() {
    // Texts and graphics share one list, graphics first. An entry present in both lists is logged
    // twice.
    std::vector<engine::Graphic*> targets;
    for (auto& g : uiGraphicsToApplyTo)
        if (g) targets.push_back(g);
    for (auto& t : uiTextsToApplyTo)
        if (t) targets.push_back(t);
    // The search through the children runs only when both lists have no entries. A list holding
    // nothing but null references still counts as filled, and then nothing is logged.
    if (uiGraphicsToApplyTo.empty() && uiTextsToApplyTo.empty())
        for (engine::Graphic* g : gameObject().GetComponentsInChildren<engine::Graphic>())
            targets.push_back(g);
    for (engine::Graphic* g : targets)
        engine::Log::Info("WorldSpaceOverlayUI: skipping target without material " + g->gameObject().name +
                          "." + g->TypeName());
}

}  // namespace game
