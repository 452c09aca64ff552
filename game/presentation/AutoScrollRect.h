/*
 * Declares the component that scrolls a list to its selected entry, with the references it needs
 * and the position it last handled.
 */
#pragma once
// Keeps the selected entry of a scroll view in view.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

class AutoScrollRect : public engine::Behaviour {
  public:
    engine::Ref<engine::ScrollRect> m_templateScrollRect;
    engine::Ref<engine::RectTransform> m_templateViewportTransform, m_ContentRectTransform,
        m_SelectedRectTransform;
    // Raises the lower bound of the band, so the view starts to follow before an entry reaches the
    // bottom edge.
    float bottomOverflow = 150;
    float scrollSpeed = 10;
    float previousSelectedPosition = 0;

    static void Describe(engine::Fields<AutoScrollRect>& f);
    void Update() override;
    void UpdateScrollToSelected(engine::ScrollRect* view, engine::RectTransform* content,
                                engine::RectTransform* viewport);
};

}  // namespace game
