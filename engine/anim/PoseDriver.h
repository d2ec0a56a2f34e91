#pragma once
// Procedural poses for a HumanRig: reads its object's Animator every frame
// in late update and turns the rig's bones so characters
// visibly run, crouch, take cover, aim, reload, flinch, jump, cheer and fall.
// Time comes from the World: poses freeze at time scale 0.
//
// Each bone's local pose when the driver first runs is its rest pose; a pose
// is an offset from it (Euler degrees per bone, plus a hips height change).
// Pose weights move toward their targets at `blendSpeed` per second.
//
// Designer fields:
//   bindings      which parameters drive which poses (DefaultBindings())
//   overrides     poses that hold others back (DefaultOverrides())
//   blendSpeed    weight change per second, default 8 [Limit: > 0]
//   strideRate    run cycles per second, default 1.4 [Limit: >= 0]
//   swingDegrees  leg swing of the run, default 35

#include <array>
#include <vector>

#include "engine/anim/HumanRig.h"
#include "engine/anim/PoseBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace fc {

class Animator;
class GameObject;

class PoseDriver : public Component {
  public:
    std::vector<PoseBinding> bindings = DefaultBindings();
    std::vector<PoseOverride> overrides = DefaultOverrides();
    float blendSpeed = 8.0f;
    float strideRate = 1.4f;
    float swingDegrees = 35.0f;

    // Bools "Run", "Cover", "Shoot", "Reload"; int "MoveState" == 2 crouches;
    // layer 2 weight is the fall; triggers "Hit" (0.35 s), "Jump" (0.8 s),
    // "LeftRight" (a 0.4 s step, as Run) and "Victory" (held). Names a rig
    // does not declare simply never fire.
    static std::vector<PoseBinding> DefaultBindings();
    // The crouch holds the run back: crouched with "Run" still set (settled
    // in cover, or a lean step while crouched) the body keeps its full
    // crouch, low enough that the top of the head stays under 1.2 m.
    static std::vector<PoseOverride> DefaultOverrides();

    // Current weight of a pose, 0..1.
    float Weight(Pose pose) const { return weights_[static_cast<size_t>(pose)]; }

  protected:
    void OnStart() override;
    void OnLateUpdate() override;

  private:
    struct Rest {
        Handle<GameObject> bone;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    bool Bind();
    static float BindingWeight(Animator& animator, const PoseBinding& binding);
    void UpdateTargets(Animator& animator, float step);
    void PlayTriggeredPoses(const std::array<bool, kPoseCount>& fired, bool somethingBegan,
                            float step);
    void ApplyOverrides();
    void EaseWeights(float step);
    void ApplyPose(double time);

    Handle<Animator> animator_;
    std::array<Rest, kHumanBoneCount> rest_{};
    std::array<float, kPoseCount> weights_{};
    std::array<float, kPoseCount> targets_{};
    std::array<float, kPoseCount> playLeft_{};  // trigger poses: seconds left, < 0 held
    // Per binding, for rising edges. Room for a word of bindings is taken at
    // creation, so a new figure's first frame does not allocate.
    std::vector<bool> wasActive_ = std::vector<bool>(64, false);
    bool bound_ = false;
    bool atRest_ = true;
};

}  // namespace fc
