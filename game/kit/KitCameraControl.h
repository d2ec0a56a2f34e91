#pragma once
// The kit's camera control under the camera rig: first or third person,
// the camera offset and the third-person distance.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {

class KitCameraControl : public Component {
public:
    bool thirdPersonActive = false;  // third-person view on
    Vec2 offset{0.0f, 0.0f};         // sideways and upward camera offset, metres
    float zoomDistance = 3.0f;       // third-person distance behind the player, metres
};

}  // namespace fc
