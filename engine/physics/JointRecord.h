#pragma once
// The physics world's record of one enabled joint (engine-internal).

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <memory>

#include "engine/core/Handle.h"
#include "engine/physics/Joint.h"

namespace fc {

struct PhysicsObject;

struct JointRecord {
    Joint* joint = nullptr;  // removed from the world in the joint's OnDisable
    size_t index = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    PhysicsObject* a = nullptr;  // this object's body while built
    PhysicsObject* b = nullptr;  // the connected body; null when tied to the world
    Vec3 appliedLimits{0.0f};
    bool appliedUseLimits = false;
};

}  // namespace fc
