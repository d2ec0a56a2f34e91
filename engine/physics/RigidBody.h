#pragma once
// A rigid body: puts its object under physics. The solid colliders on the
// same object form its shape (their centres are offsets from the object's
// origin, which is the centre of mass). A body without colliders still moves
// but touches nothing.
//
// Dynamic bodies are moved by the simulation, which writes their pose back to
// the transform after every physics step (parents before children). Moving
// the transform of a dynamic body from game code teleports it and wakes it.
// Kinematic bodies follow their transform (read before each step, velocity
// derived from the move) and push dynamic bodies without being pushed; they
// never sleep.
//
// Sleeping: a dynamic body that stays slow (below 0.8 m/s and 1 rad/s) for
// 2 s, together with everything touching or jointed to it, sleeps and costs
// nothing until something wakes it: a contact with an awake body, a velocity
// or force set on it, a teleport, or WakeUp().
//
// Needs a PhysicsWorld system in the world; without one, enabling logs an
// error line, velocities read as zero and forces are dropped.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"

namespace fc {

struct PhysicsObject;

// Designer-set fields, read before every physics step:
//   mass            1 kg   [Limit: >= 0.001; lower values are refused with an error
//                          line and the field is clamped to 0.001; NaN or infinity
//                          is refused and the field set back to the last good value]
//   drag            0      linear drag [1/s]: v <- v / (1 + drag * step) each step [Limit: >= 0]
//   angularDrag     0.05   the same rule for the angular velocity [Limit: >= 0]
//   useGravity      true
//   isKinematic     false
//   freezeRotation  false  the simulation never turns the body
class RigidBody : public Component {
public:
    static constexpr float kMinMass = 0.001f;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    // World-space linear velocity [m/s] and angular velocity [rad/s].
    // Setting a non-finite value is refused with an error line. Setting wakes the body.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);

    // See ForceMode for the units and the velocity after one step. Ignored on
    // kinematic bodies; a non-finite vector is refused with an error line.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // Engine-internal: the physics world's record while the body is in it.
    PhysicsObject* Record() const { return record_; }
    void SetRecord(PhysicsObject* record) { record_ = record; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PhysicsObject* record_ = nullptr;
};

}  // namespace fc
