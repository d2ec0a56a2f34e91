#pragma once
// A navigation agent: moves its object over the navigation mesh toward a
// destination, steering around walls and other agents. Needs a
// NavigationSystem in the world; the crowd moves it after the frame's updates.
//
// Enabled: the agent stands in the crowd at its object's position (snapped to
// the mesh) and owns that position: it writes the transform every frame, so
// move it with Warp, not through the transform. Disabling takes it out of
// the crowd and clears its path; enabling places it again where its object is.
// An object that also carries a rigid body must have that body kinematic
// while the agent is enabled (a kinematic body follows its transform; a
// dynamic one would fight the agent).
//
// Paths: SetDestination asks for a path; it is pending until the crowd has
// planned it (normally the next frame), then Complete, Partial (ends at the
// reachable point nearest to the destination: a closed room, or a
// destination off the mesh but within the system's destinationSearchExtents)
// or Invalid (no mesh, the agent is off the mesh, no mesh near the
// destination, or planning did not finish within pathTimeoutFrames).
// A destination counts as on the mesh when the mesh point nearest to it lies
// within agentRadius + 2 cells across and agentHeight up or down; "near" is
// the system's destinationSearchExtents box round the destination.
//
// Designer-set fields:
//   speed             top speed [metres/second] [Limit: >= 0]                    3.5
//   acceleration      speed change per second [metres/second^2] [Limit: >= 0]    8
//   angularSpeed      turn rate toward the velocity [degrees/second] [>= 0]      120
//   stoppingDistance  brakes once the remaining distance is below it [metres]    0
//   radius            size for avoiding other agents [metres] [Limit: > 0]        0.5
//   height            [metres] [Limit: > 0]                                       2
//   baseOffset        the object's pivot height above the mesh surface [metres]   0
//   isStopped         brakes (at `acceleration`) and holds, keeping the path      false
//   updateRotation    turn the object toward its velocity                          true
// Values outside their limits (or NaN) count as the nearest limit (0 for NaN).

#include <cstdint>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavPathStatus.h"

namespace fc {

class NavigationSystem;

class NavAgent : public Component {
public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;
    bool isStopped = false;
    bool updateRotation = true;

    // Asks for a path to `target` (world position). Returns true when a path is
    // being planned. False: a non-finite target (error line; nothing changes), a
    // disabled or inactive agent (error line; nothing changes), or no path can
    // be had (no mesh, agent off the mesh, no mesh near the target): the agent
    // then reports an Invalid path to this destination.
    bool SetDestination(Vec3 target);
    // The destination last asked for (as given, not snapped to the mesh).
    Vec3 Destination() const { return destination_; }
    // Where the current path ends: the destination on the mesh, or the nearest
    // reachable point for a Partial path. The agent's position without a path.
    Vec3 PathEnd() const;
    // Drops the destination and path; the agent brakes to a halt.
    void ResetPath();

    // A destination is set and its path has been answered: Complete, Partial
    // or Invalid (read PathStatus). False with no destination and while pending.
    bool HasPath() const { return hasDestination_ && !pending_; }
    bool PathPending() const { return hasDestination_ && pending_; }
    // Invalid with no destination.
    NavPathStatus PathStatus() const;
    // Metres left along the path (the sum of its straight segments); 0 with no
    // destination; +infinity while pending or when the path is Invalid.
    float RemainingDistance() const;
    // The velocity the path asks for and the velocity the agent has. [metres/second]
    Vec3 DesiredVelocity() const { return desiredVelocity_; }
    Vec3 Velocity() const { return velocity_; }

    // Takes the agent out of the crowd and puts it back at `position` (snapped to
    // the mesh), moving the object there; the path is cleared. True when the
    // agent stands on the mesh afterwards. A disabled agent's object is only
    // moved (false). A non-finite position is refused (error line, false).
    bool Warp(Vec3 position);
    // Enabled and standing on the mesh.
    bool IsOnNavMesh() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationSystem;
    void ClearPathState();

    NavigationSystem* system_ = nullptr;  // set while registered (OnEnable to OnDisable)
    int crowdIndex_ = -1;
    bool hasDestination_ = false;
    bool pending_ = false;
    bool targetOffMesh_ = false;  // the destination was snapped to a mesh point farther than the tolerance
    bool braking_ = false;        // within stoppingDistance of the path's end
    NavPathStatus status_ = NavPathStatus::Invalid;
    int pendingFrames_ = 0;
    Vec3 destination_{0.0f};
    Vec3 desiredVelocity_{0.0f};
    Vec3 velocity_{0.0f};
    float appliedSpeed_ = -1.0f;  // crowd parameters last handed over
    float appliedAcceleration_ = -1.0f;
    float appliedRadius_ = -1.0f;
    float appliedHeight_ = -1.0f;
    mutable uint64_t remainingStep_ = std::numeric_limits<uint64_t>::max();
    mutable float remaining_ = 0.0f;
};

}  // namespace fc
