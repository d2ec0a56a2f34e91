#pragma once
// A text label drawn in the element's rect. Lines break only at '\n'; text
// that does not fit overflows the rect around its alignment point.
//
// Designer fields (defaults):
//   text       UTF-8                                            ""
//   fontSize   canvas units, ascender top to descender bottom  32  [Limit: > 0]
//   alignment  where the block sits in the rect                 MiddleCenter
//   font       typeface; empty uses the UiSystem's default      none
//   (color, raycastTarget from Graphic; Text defaults raycastTarget to false
//    so labels never block the buttons they sit on)

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace fc {

class Font;

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 32.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    std::shared_ptr<const Font> font;

    void Draw(UiBatcher& batcher, const UiRect& rect) const override;
};

}  // namespace fc
