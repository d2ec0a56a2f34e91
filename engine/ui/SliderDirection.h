#pragma once
// Which end of a slider or scroll bar holds its minimum.

namespace fc {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// 0 for the horizontal directions, 1 for the vertical ones.
inline int SliderAxis(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
// The minimum is at the right or top end.
inline bool SliderReversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

}  // namespace fc
