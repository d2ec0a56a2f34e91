/*
 * Poses a character's bones from its Animator's values. After a one-time Bind, each OnLateUpdate
 * turns the bindings into target weights, eases the current weights towards them, then adds the
 * weighted pose offsets to the rest pose. targets_ is rebuilt every time, while weights_,
 * playLeft_ and wasActive_ carry over between frames. Bind records the bones as it finds them, so
 * they must stand in their rest pose when it runs.
 */
#include "engine/anim/PoseDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace fc {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// With Run at 0 and Fall at 5 this is 6. ApplyPose averages the poses below it and adds the rest
// on top, so where a pose stands in the enum decides how it blends.
constexpr size_t kBaseEnd = static_cast<size_t>(Pose::Fall) + 1;  // base poses come first

// One pose as an offset from the rest pose. Euler degrees: +X pitches a
// hanging limb backwards and an upright bone forwards; +Z rolls a hanging
// limb towards +X (so the right arm rises sideways with +Z, the left with -Z).
struct Offsets {
    std::array<Vec3, kHumanBoneCount> euler{};
    float hipsHeight = 0.0f;  // metres

    Vec3& operator[](HumanBone b) { return euler[static_cast<size_t>(b)]; }
    void Add(const Offsets& o, float w) {
        for (size_t i = 0; i < kHumanBoneCount; ++i) euler[i] += o.euler[i] * w;
        hipsHeight += o.hipsHeight * w;
    }
};

struct Motion {
    double time = 0.0;  // game seconds
    float stride = 1.4f;
    float swing = 35.0f;
    // A sine of `hz` cycles per second, from -1 to 1. The time stays a double up to here because a
    // float would lose the fraction of a second after long play and the motion would jerk.
    float Wave(double hz) const { return static_cast<float>(std::sin(kTwoPi * hz * time)); }
};

Offsets Run(const Motion& m) {
    Offsets o;
    // Each arm swings with the opposite leg. With s = 1 and a swing of 35, the left leg is at -35
    // (forward), the right arm at -28 and the left arm at +28.
    float s = m.Wave(m.stride);
    o[HumanBone::LegL].x = -m.swing * s;
    o[HumanBone::LegR].x = m.swing * s;
    o[HumanBone::ArmL].x = 0.8f * m.swing * s;
    o[HumanBone::ArmR].x = -0.8f * m.swing * s;
    o[HumanBone::Spine].x = 10.0f;
    // Rest height when the legs are furthest apart (s = 1 or -1), 4 cm lower as they pass each
    // other (s = 0), so the body bobs twice per stride cycle.
    o.hipsHeight = 0.04f * std::fabs(s) - 0.04f;
    return o;
}

// Low behind a 1.2 m wall: hips at 0.4 m and the back bent 55 degrees put
// the head's pivot near 0.87 m and its top near 1.11 m; the head tips back
// to look ahead, the arms come forward to hold the weapon.
Offsets Crouch(const Motion&) {
    Offsets o;
    o[HumanBone::LegL].x = o[HumanBone::LegR].x = -70.0f;
    o[HumanBone::Spine].x = 40.0f;
    o[HumanBone::Chest].x = 15.0f;
    o[HumanBone::Head].x = -30.0f;
    o[HumanBone::ArmL].x = o[HumanBone::ArmR].x = -55.0f;
    o.hipsHeight = -0.6f;
    return o;
}

// The slide into cover: as low as the crouch but more upright (head top
// near 1.15 m), so the blend of the two while settling stays under the wall.
Offsets Cover(const Motion&) {
    Offsets o;
    o[HumanBone::LegL].x = o[HumanBone::LegR].x = -85.0f;
    o[HumanBone::Spine].x = 35.0f;
    o[HumanBone::Chest].x = 10.0f;
    o[HumanBone::Head].x = -25.0f;
    o[HumanBone::ArmL].x = o[HumanBone::ArmR].x = -45.0f;
    o.hipsHeight = -0.6f;
    return o;
}

Offsets Shoot(const Motion&) {
    Offsets o;
    o[HumanBone::ArmR].x = -90.0f;  // the gun arm points forward
    o[HumanBone::ArmL] = {-80.0f, 0.0f, 12.0f};
    o[HumanBone::Chest].y = -10.0f;
    return o;
}

Offsets Reload(const Motion& m) {
    Offsets o;
    o[HumanBone::ArmR].x = -50.0f;
    // The left arm works between -75 and -45 degrees, twice a second.
    o[HumanBone::ArmL] = {-60.0f + 15.0f * m.Wave(2.0), 0.0f, 20.0f};
    o[HumanBone::Head].x = 20.0f;  // looking down at the weapon
    return o;
}

Offsets Fall(const Motion& m) {
    Offsets o;
    // Two different rates keep arms and legs from moving in step. The arms mirror each other
    // between 65 and 95 degrees out; the legs swing against each other between -40 and 0.
    float a = m.Wave(1.5);
    float b = m.Wave(1.1);
    o[HumanBone::ArmL].z = -80.0f + 15.0f * a;
    o[HumanBone::ArmR].z = 80.0f - 15.0f * a;
    o[HumanBone::LegL].x = -20.0f + 20.0f * b;
    o[HumanBone::LegR].x = -20.0f - 20.0f * b;
    o[HumanBone::Spine].x = -10.0f;
    return o;
}

Offsets Hit(const Motion&) {
    Offsets o;
    o[HumanBone::Chest].x = -20.0f;
    o[HumanBone::Head].x = -25.0f;
    o[HumanBone::ArmL].z = -25.0f;
    o[HumanBone::ArmR].z = 25.0f;
    o.hipsHeight = -0.05f;
    return o;
}

Offsets Jump(const Motion&) {
    Offsets o;
    o[HumanBone::LegL].x = -50.0f;
    o[HumanBone::LegR].x = -30.0f;
    o[HumanBone::ArmL].x = o[HumanBone::ArmR].x = -150.0f;
    o.hipsHeight = 0.35f;
    return o;
}

Offsets Victory(const Motion& m) {
    Offsets o;
    float wave = 10.0f * m.Wave(1.0);
    o[HumanBone::ArmL].z = -160.0f + wave;
    o[HumanBone::ArmR].z = 160.0f - wave;
    o[HumanBone::Head].x = -15.0f;
    return o;
}

Offsets OffsetsOf(Pose pose, const Motion& m) {
    switch (pose) {
        case Pose::Run:
            return Run(m);
        case Pose::Crouch:
            return Crouch(m);
        case Pose::Cover:
            return Cover(m);
        case Pose::Shoot:
            return Shoot(m);
        case Pose::Reload:
            return Reload(m);
        case Pose::Fall:
            return Fall(m);
        case Pose::Hit:
            return Hit(m);
        case Pose::Jump:
            return Jump(m);
        case Pose::Victory:
            return Victory(m);
    }
    return {};
}

PoseBinding MakeBinding(Pose pose, PoseInput input, std::string parameter, float value = 0.0f) {
    PoseBinding b;
    b.pose = pose;
    b.input = input;
    b.parameter = std::move(parameter);
    b.value = value;
    // One argument fills both fields: a Trigger binding uses it as seconds, IntEquals and
    // FloatAbove as the value to compare with.
    b.seconds = value;
    return b;
}

}  // namespace

std::vector<PoseBinding> PoseDriver::DefaultBindings() {
    PoseBinding fall = MakeBinding(Pose::Fall, PoseInput::LayerWeight, "");
    // The fall follows the weight of layer 2. An animator without that layer reads 0 there, so
    // this binding then gives no weight.
    fall.layer = 2;
    return {
        MakeBinding(Pose::Run, PoseInput::Bool, "Run"),
        MakeBinding(Pose::Cover, PoseInput::Bool, "Cover"),
        MakeBinding(Pose::Crouch, PoseInput::IntEquals, "MoveState", 2.0f),
        MakeBinding(Pose::Shoot, PoseInput::Bool, "Shoot"),
        MakeBinding(Pose::Reload, PoseInput::Bool, "Reload"),
        fall,
        MakeBinding(Pose::Hit, PoseInput::Trigger, "Hit", 0.35f),
        MakeBinding(Pose::Jump, PoseInput::Trigger, "Jump", 0.8f),
        MakeBinding(Pose::Run, PoseInput::Trigger, "LeftRight", 0.4f),
        MakeBinding(Pose::Victory, PoseInput::Trigger, "Victory", 0.0f),
    };
}

std::vector<PoseOverride> PoseDriver::DefaultOverrides() {
    return {PoseOverride{Pose::Crouch, Pose::Run}};
}

void PoseDriver::OnStart() {
    Bind();
}

// False while the object has no Animator; OnLateUpdate then tries again on its next call, so one
// added later is still picked up. After success the bones stay as recorded, and bones the Animator
// rebinds later are not seen until Bind runs again.
bool PoseDriver::Bind() {
    auto* animator = GetObject().GetComponent<Animator>();
    if (animator == nullptr) return false;
    animator_ = animator;
    for (size_t i = 0; i < kHumanBoneCount; ++i) {
        Rest& r = rest_[i];
        r.bone = animator->GetBone(static_cast<HumanBone>(i));
        if (GameObject* bone = r.bone.Get()) {
            r.position = bone->transform.LocalPosition();
            r.rotation = bone->transform.LocalRotation();
        }
    }
    bound_ = true;
    return true;
}

void PoseDriver::OnLateUpdate() {
    if (!bound_ && !Bind()) return;
    Animator* animator = animator_.Get();
    if (animator == nullptr) return;
    const Time& time = GetTime();
    UpdateTargets(*animator, time.frameTime);
    EaseWeights(time.frameTime);
    ApplyPose(time.gameTime);
}

float PoseDriver::BindingWeight(Animator& animator, const PoseBinding& b) {
    switch (b.input) {
        case PoseInput::Bool:
            return animator.GetBool(b.parameter) ? 1.0f : 0.0f;
        case PoseInput::IntEquals:
            // Rounded to the nearest whole number, so a float slightly off, such as 1.9999, still
            // matches 2.
            return animator.GetInteger(b.parameter) == static_cast<int>(std::lround(b.value))
                       ? 1.0f
                       : 0.0f;
        case PoseInput::FloatAbove:
            return animator.GetFloat(b.parameter) > b.value ? 1.0f : 0.0f;
        case PoseInput::LayerWeight:
            return animator.GetLayerWeight(b.layer);
        // A trigger gives no weight here; UpdateTargets consumes it and PlayTriggeredPoses sets
        // its target.
        case PoseInput::Trigger:
            break;
    }
    return 0.0f;
}

void PoseDriver::UpdateTargets(Animator& animator, float step) {
    targets_.fill(0.0f);
    // Follows a changed number of bindings. New entries start inactive, so a binding added while
    // its input is on counts as beginning.
    wasActive_.resize(bindings.size(), false);
    bool somethingBegan = false;
    std::array<bool, kPoseCount> fired{};
    for (size_t i = 0; i < bindings.size(); ++i) {
        const PoseBinding& b = bindings[i];
        auto pose = static_cast<size_t>(b.pose);
        if (b.input == PoseInput::Trigger && animator.ConsumeTrigger(b.parameter)) {
            // Above 0 is the time left, 0 is not playing, and -1 is held with no end. Firing again
            // restarts the time instead of adding to it.
            playLeft_[pose] = b.seconds > 0.0f ? b.seconds : -1.0f;
            fired[pose] = true;
            somethingBegan = true;
        }
        float w = BindingWeight(animator, b);
        bool active = w > 0.0f;
        // Only the change from inactive to active counts. A Run that was already on when Victory
        // fires leaves the held pose alone; a Run that starts afterwards ends it.
        if (active && !wasActive_[i]) somethingBegan = true;
        wasActive_[i] = active;
        // Several bindings may feed one pose, and the strongest wins instead of their sum.
        targets_[pose] = std::max(targets_[pose], w);
    }
    // Needs the finished loop, since a later binding can still end a held pose. Overrides come
    // last so that they also see the poses set by triggers.
    PlayTriggeredPoses(fired, somethingBegan, step);
    ApplyOverrides();
}

void PoseDriver::ApplyOverrides() {
    for (const PoseOverride& o : overrides) {
        auto over = static_cast<size_t>(o.over);
        auto under = static_cast<size_t>(o.under);
        // A pose over itself is skipped, as it would scale its own full target to 0.
        if (over >= targets_.size() || under >= targets_.size() || over == under) continue;
        // A full Crouch takes Run to 1 * (1 - 1) = 0, and a half one leaves it 0.5. Overrides run
        // in list order on targets already scaled, so an earlier one can weaken a later one.
        targets_[under] *= 1.0f - std::clamp(targets_[over], 0.0f, 1.0f);
    }
}

void PoseDriver::PlayTriggeredPoses(const std::array<bool, kPoseCount>& fired, bool somethingBegan,
                                    float step) {
    for (size_t p = 0; p < static_cast<size_t>(kPoseCount); ++p) {
        // A firing trigger counts as something beginning, so the test on `fired` keeps a held pose
        // from being ended in the very frame that starts it.
        float& left = playLeft_[p];
        // A held pose lasts until the character starts doing something else.
        if (left < 0.0f && somethingBegan && !fired[p]) left = 0.0f;
        if (left == 0.0f) continue;
        targets_[p] = 1.0f;
        // Counted down after the target is set, so even a step longer than the pose's time gives
        // it one frame. With 0.35 s and steps of 0.1 it is wanted for four frames. Stopping at
        // exactly 0 is what the test above relies on.
        if (left > 0.0f) left = std::max(0.0f, left - step);
    }
}

void PoseDriver::EaseWeights(float step) {
    // The largest change for this step: a blendSpeed of 8 and a step of 0.02 s allow 0.16, so a
    // weight goes from 0 to 1 in seven frames. A negative speed counts as 0, because clamp needs
    // its low bound not above its high one.
    float most = (blendSpeed > 0.0f ? blendSpeed : 0.0f) * step;
    for (size_t p = 0; p < static_cast<size_t>(kPoseCount); ++p) {
        // The last step towards a target of 0 lands on exactly 0, which lets ApplyPose see the
        // driver as idle.
        weights_[p] += std::clamp(targets_[p] - weights_[p], -most, most);
    }
}

void PoseDriver::ApplyPose(double time) {
    bool idle = std::all_of(weights_.begin(), weights_.end(), [](float w) { return w <= 0.0f; });
    if (idle && atRest_) return;  // nothing moved since the bones went back to rest
    Motion motion{time, strideRate, swingDegrees};
    Offsets base;
    float baseWeight = 0.0f;
    for (size_t p = 0; p < kBaseEnd; ++p) {
        if (weights_[p] <= 0.0f) continue;
        base.Add(OffsetsOf(static_cast<Pose>(p), motion), weights_[p]);
        baseWeight += weights_[p];
    }
    // Base poses share the body: two full ones average instead of doubling.
    Offsets total;
    // Run and Shoot both at 1 are each halved. A single pose at 0.5 is divided by 1, not by 0.5,
    // so it fades in from rest instead of showing at full strength at once.
    total.Add(base, 1.0f / std::max(1.0f, baseWeight));
    // Added after the averaging, so a Hit is as strong on top of two base poses as on top of one.
    for (size_t p = kBaseEnd; p < static_cast<size_t>(kPoseCount); ++p) {
        if (weights_[p] > 0.0f) total.Add(OffsetsOf(static_cast<Pose>(p), motion), weights_[p]);
    }
    for (size_t i = 0; i < kHumanBoneCount; ++i) {
        GameObject* bone = rest_[i].bone.Get();
        if (bone == nullptr) continue;
        // Built from the recorded rest rotation, not the bone's current one, so offsets do not
        // pile up from frame to frame.
        bone->transform.SetLocalRotation(rest_[i].rotation * EulerRotation(total.euler[i]));
        // Only the hips change position; the bones below them follow through the hierarchy.
        if (static_cast<HumanBone>(i) == HumanBone::Hips) {
            bone->transform.SetLocalPosition(rest_[i].position +
                                             Vec3(0.0f, total.hipsHeight, 0.0f));
        }
    }
    // Set by the first pass with no weights left, which puts the bones back to rest. Later idle
    // frames return early and leave the bones untouched until a weight rises again.
    atRest_ = idle;
}

}  // namespace fc
