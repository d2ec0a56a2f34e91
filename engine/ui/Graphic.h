#pragma once
// Base of the visible interface components (UiImage, Text). A graphic draws
// into the element's rect and, with raycastTarget, catches pointers there:
// a panel's background blocks presses on elements behind it.
//
// Designer fields (defaults):
//   color          linear RGBA 0..1, multiplies the picture   (1, 1, 1, 1)
//   raycastTarget  catches pointers                           true

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace fc {

class UiBatcher;

class Graphic : public Component {
  public:
    Vec4 color{1.0f};
    bool raycastTarget = true;

    // Draws into `rect` (own layout space); the batcher's transform is set.
    virtual void Draw(UiBatcher& batcher, const UiRect& rect) const = 0;

    // A multiplier a widget sets for its state (pressed, disabled) without
    // touching the designer's colour.
    void SetStateTint(Vec4 tint) { stateTint_ = tint; }
    Vec4 DrawColor() const { return color * stateTint_; }

  private:
    Vec4 stateTint_{1.0f};
};

}  // namespace fc
