#pragma once
// A picture (or a plain colour when there is none) stretched over the
// element's rect. The filled kind shows only part of it, for bars and
// round timers: fillAmount 0 shows nothing, 1 all of it.
//
// Designer fields (defaults):
//   sprite        the picture; empty draws plain colour           none
//   type          Simple or Filled                                Simple
//   fillMethod    Horizontal, Vertical or Radial360               Horizontal
//   fillOrigin    Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
//                 Radial360: 0 bottom, 1 right, 2 top, 3 left     0
//   fillClockwise Radial360 direction                             true
//   fillAmount    [Limit: 0..1, clamped when drawn]               1

#include <memory>

#include "engine/render/DrawList2D.h"
#include "engine/ui/Graphic.h"

namespace fc {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class UiImage : public Graphic {
  public:
    std::shared_ptr<const Image> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;

    void Draw(UiBatcher& batcher, const UiRect& rect) const override;

  private:
    void DrawLinearFill(UiBatcher& batcher, const UiRect& rect, float amount) const;
    void DrawRadialFill(UiBatcher& batcher, const UiRect& rect, float amount) const;
};

}  // namespace fc
