#pragma once
// A cone-twist joint (shoulders, hips, neck): the connected body may swing
// inside a cone around `axis` and twist about it, each within its limit from
// the rest pose.

#include "engine/physics/Joint.h"

namespace fc {

// Designer-set fields:
//   swingLimit1  30  swing about the first axis across `axis` [degrees, Limit: 0..180]
//   swingLimit2  30  swing about the second axis across `axis` [degrees, Limit: 0..180]
//   twistLimit   20  twist about `axis` either way [degrees, Limit: 0..180]
class ConeTwistJoint : public Joint {
public:
    float swingLimit1 = 30.0f;
    float swingLimit2 = 30.0f;
    float twistLimit = 20.0f;
};

}  // namespace fc
