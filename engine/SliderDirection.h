#pragma once
// The direction a slider or scrollbar grows in, and its axis and sense.
namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

inline bool IsVertical(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}
// Grows towards the left or downwards: the value runs against the axis.
inline bool IsReversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

}  // namespace engine
