#pragma once
// A collision begin as Component::OnCollisionBegin receives it: seen from the
// receiving object ("this"), against the other object.

#include <array>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace fc {

class Collider;
class GameObject;
class RigidBody;

struct ContactPoint {
    Vec3 point{0.0f};         // world position [m]
    Vec3 normal{0.0f};        // unit normal, pointing from the other collider towards this one
    float separation = 0.0f;  // signed distance of the surfaces [m]; negative = overlapping
};

struct Collision {
    static constexpr int kMaxContacts = 4;

    Handle<Collider> collider;      // the other collider
    Handle<GameObject> gameObject;  // the other collider's object
    Handle<RigidBody> rigidBody;    // the other object's body; empty for a static collider
    Handle<Collider> thisCollider;  // the receiving object's collider in the contact
    // Velocity of this object relative to the other at the first contact point,
    // just before the contact was resolved [m/s]. A ball falling at 5 m/s onto
    // the ground reads (0, -5, 0); the ground reads (0, 5, 0).
    Vec3 relativeVelocity{0.0f};
    std::array<ContactPoint, kMaxContacts> contacts{};
    int contactCount = 0;  // [0, kMaxContacts]
};

}  // namespace fc
