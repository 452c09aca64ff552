#pragma once
// Lights an object up while the pointer rests on it, so a player sees it can be used: shows the Glow
// object (a halo drawn behind it) while hovered and the game runs.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class HoverGlow : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Glow;
    bool hovered = false;

    static void Describe(engine::Fields<HoverGlow>& f);
    void Start() override;
    void Update() override;
    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void OnDisable() override;

  private:
    void Show(bool on);
};

}  // namespace game
