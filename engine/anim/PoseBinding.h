#pragma once
// Which animator value brings which pose to a PoseDriver.

#include <cstdint>
#include <string>

namespace fc {

// Base poses blend with each other (two at full weight give their average);
// Hit, Jump and Victory are added on top of whatever the base poses make.
enum class Pose : uint8_t { Run, Crouch, Cover, Shoot, Reload, Fall, Hit, Jump, Victory };
inline constexpr int kPoseCount = 9;

enum class PoseInput : uint8_t {
    Bool,         // the bool `parameter` is true
    IntEquals,    // the int `parameter` equals `value`
    FloatAbove,   // the float `parameter` is above `value`
    LayerWeight,  // weight of layer `layer` (0..1) is the pose's weight
    Trigger,      // the trigger `parameter` fires: consumed, the pose plays
                  // for `seconds`; 0 or less holds it until another binding
                  // of the driver becomes active
};

struct PoseBinding {
    Pose pose = Pose::Run;
    PoseInput input = PoseInput::Bool;
    std::string parameter;
    float value = 0.0f;
    int layer = 0;
    float seconds = 0.5f;
};

// One pose holding another back: while `over` is wanted (weight w), the
// weight `under` aims for is scaled by 1 - w. A crouched body does not also
// run upright, for one: its crouch would be averaged up to half height.
struct PoseOverride {
    Pose over = Pose::Crouch;
    Pose under = Pose::Run;
};

}  // namespace fc
