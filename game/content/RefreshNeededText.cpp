/*
 * Queues an end-of-frame layout rebuild for an object that has a text, on Start, on later enables
 * and on request; started_ keeps the enable before Start from queuing a second one.
 */
#include "game/content/RefreshNeededText.h"

#include "engine/Registry.h"
#include "engine/UI.h"
#include "game/content/SceneText.h"

namespace game {

void RefreshNeededText::Start() {
    started_ = true;
    RepeatStart();
}

void RefreshNeededText::OnEnable() {
    if (started_) RepeatStart();  // the first enable is followed by Start
}

void RefreshNeededText::RepeatStart() {
    if (GetComponent<engine::Text>()) StartRoutine(RebuildLayoutAtEndOfFrame(&gameObject()));
}

void RefreshNeededText::Describe(engine::Fields<RefreshNeededText>& f) {
    f.Method("RepeatStart", &RefreshNeededText::RepeatStart);
}

CLAIMDESK_COMPONENT(RefreshNeededText);

}  // namespace game
