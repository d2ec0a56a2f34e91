#pragma once
// A hinge: the bodies turn against each other about `axis` only, within
// [lowerLimit, upperLimit] degrees from the rest pose when useLimits.

#include "engine/physics/Joint.h"

namespace fc {

// Designer-set fields:
//   useLimits   true
//   lowerLimit  -45  [degrees, Limit: -180..0]
//   upperLimit  45   [degrees, Limit: 0..180]
class HingeJoint : public Joint {
public:
    bool useLimits = true;
    float lowerLimit = -45.0f;
    float upperLimit = 45.0f;
};

}  // namespace fc
