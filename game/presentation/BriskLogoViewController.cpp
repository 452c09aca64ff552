/*
 * Start gives the wired reactor an empty selection listener, so a selection runs no action from
 * here; without a reactor nothing is registered.
 */
#include "game/presentation/BriskLogoViewController.h"

#include "engine/Registry.h"
#include "game/presentation/ReactToPointer.h"

namespace game {

CLAIMDESK_COMPONENT(BriskLogoViewController);

void BriskLogoViewController::Describe(engine::Fields<BriskLogoViewController>& f) {
    f.Field("ReactToPointer", &BriskLogoViewController::ReactToPointer);
}

void BriskLogoViewController::Start() {
    if (ReactToPointer) ReactToPointer->OnPointerSelected.AddListener([] {});
}

}  // namespace game
