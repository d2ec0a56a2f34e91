#pragma once
// Pages a menu list laid out in fixed slots: each page moves (0.25 s) to the
// slot for its offset d from the current page and takes that slot's scale
// (0.15 s), through the interface tweens.
//
//   d < 0                 MoveOut
//   0 <= d < pages        MoveLeft[d]; scale Scale1 (d 0), scale2 (d 1), scale3 (d 2);
//                         pages with d >= 3 keep their scale
//   d >= pages            left where it is
//
// CurrentIndex runs from -1 to pages - 2, so with slot 1 as the shown one
// every page can be brought to it. Each move writes "Left = N" or
// "Right = N" to the log.
//
// Fields set in the scene: ContentList (the pages in order; entries may be
// empty), MoveLeft (at least one entry per page; a page whose slot is
// missing stays put, with one error line), MoveOut, Scale1, scale2, scale3,
// CurrentIndex.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace fc {

class Kestrion_LevelScroller : public Component {
  public:
    static constexpr float kMoveSeconds = 0.25f;
    static constexpr float kScaleSeconds = 0.15f;

    std::vector<Handle<RectTransform>> ContentList;
    std::vector<Vec3> MoveLeft;  // anchored position per offset; z unused
    Vec3 MoveOut{0.0f};          // anchored position of the pages before the current one
    Vec3 Scale1{1.0f};
    Vec3 scale2{1.0f};
    Vec3 scale3{1.0f};
    int32_t CurrentIndex = 0;

    // Advances one page (up to pages - 2), then lays out every page, first to last.
    void LeftMove();
    // Goes back one page (down to -1), then lays out every page, last to first.
    void RightMove();
    // Lays out the page `transform` at position `index` of ContentList.
    void Scroller(RectTransform& transform, int index);
    void ScaleRect(RectTransform& transform, Vec3 scaleVector);

  private:
    int PageCount() const { return static_cast<int>(ContentList.size()); }

    bool missingSlotLogged_ = false;
};

}  // namespace fc
