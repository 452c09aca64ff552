#pragma once
// A clickable scene object with a job number: 1 closes the puzzle panel (when the secondary button
// could); other numbers do nothing here.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class MultiPurposeButton : public engine::Behaviour {
  public:
    int Id = 0;
    static constexpr int kClosePanel = 1;
    static constexpr int kTutorialStep = 2;
    static void Describe(engine::Fields<MultiPurposeButton>& f);
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void Press();

  private:
    engine::Vec3 restScale_{};
    bool hovered_ = false;
};

}  // namespace game
