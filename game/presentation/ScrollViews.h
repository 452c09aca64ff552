/*
 * Declares three independent components and the wheel event that ScrollRectCustom hands to its own
 * OnScroll. ScrollRectCustom extends the engine's scroll view and ties its wheel action to being
 * enabled, whereas AutoScrollRect and ScrollToTop are plain behaviours that move an existing view
 * from outside.
 */
#pragma once
// Scroll views: one sensitivity step per wheel movement, keeping the selected entry in view, and
// starting at the top.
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
    // While true, OnScroll ignores calls made as the wheel rolls.
    bool swallowMouseWheelScrolls = true;
    // Kept by pointer enter and exit; the wheel action is ignored while it is false.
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
    // Id of the scrollbar listener; 0 means none has been added.
    int barListener_ = 0;
};

class AutoScrollRect : public engine::Behaviour {
  public:
    engine::Ref<engine::ScrollRect> m_templateScrollRect;
    engine::Ref<engine::RectTransform> m_templateViewportTransform, m_ContentRectTransform,
        m_SelectedRectTransform;
    // Raises the lower limit, so the view moves down before the entry reaches the bottom edge.
    float bottomOverflow = 150;
    float scrollSpeed = 10;
    float previousSelectedPosition = 0;

    static void Describe(engine::Fields<AutoScrollRect>& f);
    void Update() override;
    void UpdateScrollToSelected(engine::ScrollRect* view, engine::RectTransform* content,
                                engine::RectTransform* viewport);
};

class ScrollToTop : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<ScrollToTop>&) {}
    void OnEnable() override;
    static void ScrollTop(engine::ScrollRect* view);
};

}  // namespace game
