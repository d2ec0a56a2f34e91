#pragma once
// Which end of a slider or scroll bar holds its minimum.

#include "engine/core/Math.h"

namespace fc {

class GameObject;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// 0 for the horizontal directions, 1 for the vertical ones.
inline int SliderAxis(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
// The minimum is at the right or top end.
inline bool SliderReversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

// Where `windowPoint` falls along the slider's axis across the RectTransform
// on `object`: 0 at the rect's low edge, 1 at its high edge, not clamped and
// not reversed. False when the object has no laid-out rect of some length.
bool PointerFractionAlong(const GameObject& object, SliderDirection d, Vec2 windowPoint,
                          float& fraction);

}  // namespace fc
