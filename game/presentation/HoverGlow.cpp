#include "game/presentation/HoverGlow.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace game {

CLAIMDESK_COMPONENT(HoverGlow);

void HoverGlow::Describe(engine::Fields<HoverGlow>& f) {
    f.Field("Glow", &HoverGlow::Glow);
}

void HoverGlow::Start() {
    Show(false);
}

// A paused game (a panel opened by the object, say) lets nothing be used, so the light goes out.
void HoverGlow::Update() {
    Show(hovered && engine::Time::timeScale != 0);
}

void HoverGlow::OnPointerEnter(const engine::PointerEventData&) {
    hovered = true;
    Update();
}

void HoverGlow::OnPointerExit(const engine::PointerEventData&) {
    hovered = false;
    Show(false);
}

void HoverGlow::OnDisable() {
    hovered = false;
    Show(false);
}

void HoverGlow::Show(bool on) {
    if (Glow && Glow->activeSelf() != on) Glow->SetActive(on);
}

}  // namespace game
