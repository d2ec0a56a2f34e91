#pragma once
// The kit's walker: moves the player's body from the input axes and, while
// walking for cover, turns it to coverRotation every frame.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {

class KitWalker : public Component {
public:
    bool isWalkingForCover = false;
    Quat coverRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float inputX = 0.0f;  // movement input the walker took this frame, -1..1
    float inputY = 0.0f;
    bool sprintActive = false;
};

}  // namespace fc
