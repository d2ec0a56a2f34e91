/*
 * Checks calls on a navigation agent, then passes them to the NavigationSystem or answers from the
 * agent's own state. Enabling registers the agent; system_ is tested before each use because it is
 * null while the agent is unregistered. status_ counts only once hasDestination_ is set and
 * pending_ has cleared, so the path queries test those flags first.
 */
#include "engine/nav/NavAgent.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"

namespace fc {

namespace {
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void NavAgent::OnEnable() {
    NavigationSystem* system = GetWorld().GetSystem<NavigationSystem>();
    if (system == nullptr) {
        Log::Error("NavAgent on '" + GetObject().name +
                   "': the world has no NavigationSystem; the agent stays put");
        return;
    }
    system->Register(*this);
}

void NavAgent::OnDisable() {
    if (system_ != nullptr) system_->Unregister(*this);
}

void NavAgent::OnDestroy() {
    if (system_ != nullptr) system_->Unregister(*this);
}

// Leaves destination_ alone, so Destination() still returns the last point asked for.
void NavAgent::ClearPathState() {
    hasDestination_ = false;
    pending_ = false;
    targetOffMesh_ = false;
    braking_ = false;
    status_ = NavPathStatus::Invalid;
    pendingFrames_ = 0;
    desiredVelocity_ = Vec3(0.0f);
    velocity_ = Vec3(0.0f);
    remainingStep_ = std::numeric_limits<uint64_t>::max();
}

bool NavAgent::SetDestination(Vec3 target) {
    if (!Finite(target)) {
        Log::Error("NavAgent on '" + GetObject().name + "': destination is not a finite point; ignored");
        return false;
    }
    if (system_ == nullptr) {
        Log::Error("NavAgent on '" + GetObject().name +
                   "': SetDestination on an agent that is not enabled and active; ignored");
        return false;
    }
    // Stored before the request, which is handed only the agent and not the target.
    destination_ = target;
    return system_->RequestDestination(*this);
}

void NavAgent::ResetPath() {
    ClearPathState();
    if (system_ != nullptr) system_->ResetTarget(*this);
}

Vec3 NavAgent::PathEnd() const {
    if (system_ != nullptr && hasDestination_ && !pending_ && status_ != NavPathStatus::Invalid) {
        return system_->PathEnd(*this);
    }
    // Takes the pivot down to the surface: a pivot at y = 3 with baseOffset 1 gives y = 2. Warp
    // adds the same offset back.
    return GetTransform().Position() - Vec3(0.0f, baseOffset, 0.0f);
}

NavPathStatus NavAgent::PathStatus() const {
    // A pending path also reads as Invalid here; PathPending tells it from a failed one.
    return hasDestination_ && !pending_ ? status_ : NavPathStatus::Invalid;
}

float NavAgent::RemainingDistance() const {
    // Must come before the infinity case: status_ is Invalid without a destination too, yet the
    // answer then is 0.
    if (!hasDestination_) return 0.0f;
    if (pending_ || status_ == NavPathStatus::Invalid || system_ == nullptr) {
        return std::numeric_limits<float>::infinity();
    }
    return system_->RemainingDistance(*this);
}

bool NavAgent::Warp(Vec3 position) {
    if (!Finite(position)) {
        Log::Error("NavAgent on '" + GetObject().name + "': Warp to a non-finite point; ignored");
        return false;
    }
    if (system_ == nullptr) {
        // With no system the point is used as given, without snapping to the mesh.
        GetTransform().SetPosition(position + Vec3(0.0f, baseOffset, 0.0f));
        return false;
    }
    return system_->Warp(*this, position);
}

bool NavAgent::IsOnNavMesh() const { return system_ != nullptr && system_->IsOnMesh(*this); }

}  // namespace fc
