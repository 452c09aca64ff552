/*
 * Resizes the background around its text every frame. Start records the drawn position and size,
 * and Fit works from those records instead of its last result, so repeated fitting does not drift.
 */
#include "game/presentation/TextPanelViewController.h"

#include <algorithm>

#include "engine/Registry.h"
#include "engine/UI.h"

namespace game {

CLAIMDESK_COMPONENT(TextPanelViewController);

void TextPanelViewController::Describe(engine::Fields<TextPanelViewController>& f) {
    using T = TextPanelViewController;
    f.Field("Text", &T::Text)
        .Field("Image", &T::Image)
        .Field("Padding", &T::Padding)
        .Field("Center", &T::Center);
}

void TextPanelViewController::Start() {
    auto* rt = GetComponent<engine::RectTransform>();
    if (rt) _initialPosition = rt->anchoredPosition;
    if (Image)
        if (auto* irt = Image->rectTransform()) _initialSize = {irt->sizeDelta.x - Padding, irt->sizeDelta.y};
    started_ = true;
}

void TextPanelViewController::LateUpdate() {
    Fit();
}

void TextPanelViewController::Fit() {
    // A caller may fit the box before its first frame; the drawn size must be known by then.
    if (!started_) Start();
    if (!Text || !Image) return;
    auto* irt = Image->rectTransform();
    if (!irt) return;
    const engine::Vec2 text = Text->PreferredSize();
    // A box shorter than its text would cut lines off; it never shrinks below its drawn height.
    irt->sizeDelta = {text.x + Padding, std::max(_initialSize.y, text.y + Padding)};
    // With Padding 15, a box drawn 115 wide is recorded as 100; text 140 wide makes it 155, and
    // the object moves left by (155 - 100) / 2 = 27.5.
    if (Center)
        if (auto* rt = GetComponent<engine::RectTransform>())
            rt->anchoredPosition = {_initialPosition.x - (irt->sizeDelta.x - _initialSize.x) / 2,
                                    _initialPosition.y};
}

std::string TextPanelViewController::Label() const {
    return Text ? Text->text : std::string();
}

void TextPanelViewController::SetLabel(const std::string& text) {
    if (Text) Text->text = text;
}

}  // namespace game
