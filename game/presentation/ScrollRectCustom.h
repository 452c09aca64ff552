/*
 * Declares the view and its own small wheel event, which carries just the movement. Two flags gate
 * the scrolling: isMouseOver follows the pointer events, and swallowMouseWheelScrolls decides
 * whether OnScroll ignores a rolling wheel.
 */
#pragma once
// A scroll view that moves one sensitivity step per wheel movement.
#include <memory>

#include "engine/InputActions.h"
#include "engine/UIWidgets.h"

namespace game {

struct ScrollEventData {
    engine::Vec2 scrollDelta{};
};

class ScrollRectCustom : public engine::ScrollRect {
  public:
    static inline const char* mouseScrollWheelAxis = "Mouse ScrollWheel";
    bool swallowMouseWheelScrolls = true;
    bool isMouseOver = false;
    std::unique_ptr<engine::InputAction> scrollAction;

    static void Describe(engine::Fields<ScrollRectCustom>& f);
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void OnScroll(const ScrollEventData& e);
    static bool IsMouseWheelRolling();

  private:
    void OnScrollPerformed(const engine::InputAction::CallbackContext& ctx);
    // Zero until OnEnable has attached the scrollbar listener; keeps later enables from attaching
    // it again.
    int barListener_ = 0;
};

}  // namespace game
