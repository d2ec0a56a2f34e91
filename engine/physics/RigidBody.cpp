/*
 * Passes calls on a body through to the Bullet body that PhysicsScene keeps for it. Enabling joins
 * the scene of the world's PhysicsWorld and disabling leaves it; in between, the accessors look
 * the Bullet body up on each call and hold no copy of its state. Without a Bullet body, reads give
 * zero or false and writes do nothing.
 */
#include "engine/physics/RigidBody.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace fc {

namespace {

// True means the value was rejected, so setters return on it. They test for a missing Bullet body
// first, which keeps a body outside the simulation from logging.
bool Refuse(const RigidBody& body, const char* what, Vec3 v) {
    if (IsFinite(v)) return false;
    Log::Error(std::string("RigidBody on '") + body.GetObject().name + "': non-finite " + what +
               " refused");
    return true;
}

}  // namespace

void RigidBody::OnEnable() {
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    if (physics == nullptr) {
        Log::Error("RigidBody on '" + GetObject().name + "' has no PhysicsWorld to join");
        return;
    }
    physics->Scene().AddBody(*this);
}

void RigidBody::OnDisable() {
    // No record means the body never joined, for example because OnEnable found no PhysicsWorld.
    if (record_ == nullptr) return;
    if (PhysicsWorld* physics = PhysicsWorld::Of(GetWorld())) physics->Scene().RemoveBody(*this);
}

Vec3 RigidBody::Velocity() const {
    const btRigidBody* rb = PhysicsScene::BulletBody(*this);
    return rb != nullptr ? ToVec3(rb->getLinearVelocity()) : Vec3(0.0f);
}

void RigidBody::SetVelocity(Vec3 velocity) {
    btRigidBody* rb = PhysicsScene::BulletBody(*this);
    if (rb == nullptr || Refuse(*this, "velocity", velocity)) return;
    rb->setLinearVelocity(ToBt(velocity));
    // Bullet does not move a sleeping body, so without this the new velocity would have no effect
    // until something else woke it.
    rb->activate(true);
}

Vec3 RigidBody::AngularVelocity() const {
    const btRigidBody* rb = PhysicsScene::BulletBody(*this);
    return rb != nullptr ? ToVec3(rb->getAngularVelocity()) : Vec3(0.0f);
}

void RigidBody::SetAngularVelocity(Vec3 velocity) {
    btRigidBody* rb = PhysicsScene::BulletBody(*this);
    if (rb == nullptr || Refuse(*this, "angular velocity", velocity)) return;
    rb->setAngularVelocity(ToBt(freezeRotation ? Vec3(0.0f) : velocity));
    rb->activate(true);
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    btRigidBody* rb = PhysicsScene::BulletBody(*this);
    if (rb == nullptr || Refuse(*this, "force", force)) return;
    // The field can change between steps before Bullet's flag follows, so both are checked. The
    // zero test also guards the division below.
    if (isKinematic || rb->isKinematicObject() || rb->getInvMass() == 0) return;
    const btScalar m = 1 / rb->getInvMass();
    // Example for 10 along one axis, mass 2 and a step of 0.02 s, before drag: Force adds 0.1 m/s,
    // Acceleration 0.2, Impulse 5 and VelocityChange 10.
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            rb->applyCentralForce(ToBt(force) * m);
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            rb->setLinearVelocity(rb->getLinearVelocity() + ToBt(force));
            break;
    }
    rb->activate(true);
}

bool RigidBody::IsSleeping() const {
    const btRigidBody* rb = PhysicsScene::BulletBody(*this);
    // A body that Bullet merely marks as ready to sleep still counts as awake.
    return rb != nullptr && rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
    btRigidBody* rb = PhysicsScene::BulletBody(*this);
    if (rb == nullptr || isKinematic) return;
    // Cleared first, so that a later wake-up does not resume the old motion.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (btRigidBody* rb = PhysicsScene::BulletBody(*this)) rb->activate(true);
}

}  // namespace fc
