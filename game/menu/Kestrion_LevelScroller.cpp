/*
 * Steps the current page and then lays out the whole list again, so a page's place follows from
 * its distance to CurrentIndex alone. LeftMove and RightMove change the index and pass the
 * non-empty entries to Scroller, which starts the tweens. At either end the index holds still, but
 * the pages are still laid out.
 */
#include "game/menu/Kestrion_LevelScroller.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Tween.h"

namespace fc {

void Kestrion_LevelScroller::LeftMove() {
    // With 5 pages the last step is from 2 to 3; at 3 the test 3 < 3 fails.
    if (CurrentIndex < PageCount() - 2) {
        ++CurrentIndex;
        Log::Line("Left = " + std::to_string(CurrentIndex));
    }
    for (int i = 0; i < PageCount(); ++i) {
        if (RectTransform* page = ContentList[static_cast<size_t>(i)].Get()) Scroller(*page, i);
    }
}

void Kestrion_LevelScroller::RightMove() {
    // Index 0 may still step to -1, which gives page 0 the offset 1 and so slot 1.
    if (CurrentIndex >= 0) {
        --CurrentIndex;
        Log::Line("Right = " + std::to_string(CurrentIndex));
    }
    for (int i = PageCount() - 1; i >= 0; --i) {
        if (RectTransform* page = ContentList[static_cast<size_t>(i)].Get()) Scroller(*page, i);
    }
}

void Kestrion_LevelScroller::Scroller(RectTransform& transform, int index) {
    // In 64 bits: CurrentIndex is a scene field and may hold anything.
    const int64_t d = static_cast<int64_t>(index) - CurrentIndex;
    if (d < 0) {
        Tween::Move(transform, Vec2(MoveOut), kMoveSeconds);
        return;
    }
    if (d >= PageCount()) return;
    // d is not negative here, so the unsigned comparison keeps its value. The flag stops later
    // moves from logging the missing slot again.
    if (static_cast<uint64_t>(d) >= MoveLeft.size()) {
        if (!missingSlotLogged_) {
            Log::Error("Kestrion_LevelScroller on '" + GetObject().name + "': no MoveLeft slot " +
                       std::to_string(d) + " (" + std::to_string(MoveLeft.size()) +
                       " given); such pages stay where they are");
            missingSlotLogged_ = true;
        }
        return;
    }
    Tween::Move(transform, Vec2(MoveLeft[static_cast<size_t>(d)]), kMoveSeconds);
    if (d == 0) ScaleRect(transform, Scale1);
    if (d == 1) ScaleRect(transform, scale2);
    if (d == 2) ScaleRect(transform, scale3);
}

void Kestrion_LevelScroller::ScaleRect(RectTransform& transform, Vec3 scaleVector) {
    Tween::Scale(transform, scaleVector, kScaleSeconds);
}

}  // namespace fc
