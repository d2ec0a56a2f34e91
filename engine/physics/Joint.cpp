/*
 * Adds a joint to its world's physics scene when enabled and removes it when disabled.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/JointRecord.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace fc {

void Joint::OnEnable() {
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    if (physics == nullptr) {
        Log::Error("Joint on '" + GetObject().name + "' has no PhysicsWorld to join");
        return;
    }
    physics->Scene().AddJoint(*this);
}

void Joint::OnDisable() {
    // Null if enabling found no PhysicsWorld, so there is nothing to take out.
    if (record_ == nullptr) return;
    if (PhysicsWorld* physics = PhysicsWorld::Of(GetWorld())) physics->Scene().RemoveJoint(*this);
}

// A record alone is not enough: without a constraint the joint does not count as built.
bool Joint::IsBuilt() const { return record_ != nullptr && record_->constraint != nullptr; }

}  // namespace fc
