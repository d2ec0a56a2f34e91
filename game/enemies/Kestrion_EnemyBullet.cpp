/*
 * Launches the bullet once at start, then looks ahead of it on each physics step; the timed
 * removal set at start ends the flight if no probe hits first.
 */
#include "game/enemies/Kestrion_EnemyBullet.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace fc {

void Kestrion_EnemyBullet::OnStart() {
    initialVelocity = GetTransform().Forward() * MuzzleVelocity;
    if (!rig) rig = GetObject().GetComponent<RigidBody>();
    GetWorld().Destroy(GetObject(), LifeTime);
    if (RigidBody* body = rig.Get()) {
        // Mass and drag set on the body beforehand are overridden, so drag does not eat into the
        // launch speed.
        body->mass = 1.0f;
        body->drag = 0.0f;
        body->angularDrag = 0.0f;
        body->SetVelocity(initialVelocity);
    }
    // A bullet with no speed has no direction to face; it keeps its pose.
    float speed = glm::length(initialVelocity);
    if (speed > 1e-5f) GetTransform().SetRotation(LookRotation(initialVelocity / speed));
}

void Kestrion_EnemyBullet::OnPhysicsStep() {
    if (removed_) return;
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    if (physics == nullptr) return;
    ray.origin = GetTransform().Position();
    ray.direction = GetTransform().Forward();
    hit = physics->Raycast(ray.origin, ray.direction, kProbeLength, layerMask);
    if (!hit) return;
    // Keeps later physics steps from probing and destroying again while the object still exists.
    removed_ = true;
    GetWorld().Destroy(GetObject());
}

}  // namespace fc
