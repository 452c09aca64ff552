/*
 * Hides the hand's renderers until Delay has passed and switches the whole object off at the first
 * press.
 */
#include "game/tools/PuzzleHint.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Registry.h"
#include "engine/Render.h"

namespace game {

CLAIMDESK_COMPONENT(PuzzleHint);

void PuzzleHint::Describe(engine::Fields<PuzzleHint>& f) {
    f.Field("Delay", &PuzzleHint::Delay);
}

void PuzzleHint::Start() {
    if (Delay <= 0) return;
    // Only the renderers are hidden, so Update still sees a press during the delay; Show does not
    // reactivate the object afterwards.
    for (auto* r : gameObject().GetComponentsInChildren<engine::Renderer2D>()) r->SetEnabled(false);
    Invoke(&PuzzleHint::Show, Delay);
}

void PuzzleHint::Show() {
    for (auto* r : gameObject().GetComponentsInChildren<engine::Renderer2D>()) r->SetEnabled(true);
}

void PuzzleHint::Update() {
    if (engine::Input::GetMouseButtonDown(0)) gameObject().SetActive(false);
}

}  // namespace game
