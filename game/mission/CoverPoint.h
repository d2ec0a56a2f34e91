#pragma once
// One point of the player's route: the middle position behind the cover and
// the left and right positions from which the player leans out. On creation
// it joins the route after prorityIndex / 10 seconds, so points join in
// ascending order of prorityIndex. A point that joins after the player has
// left the last point before it is still added, but the route has already
// ended there (one log line).
//
// Fields set in the scene: prorityIndex, leftCover, rightCover, isSlideOffset.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace fc {

class CoverPoint : public Component {
public:
    // One position of the cover point.
    struct Cover {
        bool isAvailable = true;        // the player may move here (left and right)
        Handle<GameObject> myTransform; // world position and facing
        bool isJump = true;             // leaving from here jumps over the cover
    };

    float prorityIndex = 0.0f;  // order in the route [Limit: first point < 10]
    Cover mainCover;
    Cover leftCover;
    Cover rightCover;
    bool isSlideOffset = true;  // sliding in takes the slide camera offset

protected:
    void OnCreate() override;

private:
    Routine JoinRoute();
};

}  // namespace fc
