#pragma once
// A collider that joined or changed since the last physics step, as queries
// see it until that step puts it into the simulation (engine-internal): a
// collision object of its own that no Bullet world holds, so casting against
// it adds nothing to the simulation and reorders nothing there.

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsObject.h"

namespace fc {

struct PendingCollider {
    PendingCollider() {
        view.object = std::make_unique<btCollisionObject>();
        view.object->setUserPointer(&view);
    }
    PendingCollider(const PendingCollider&) = delete;
    PendingCollider& operator=(const PendingCollider&) = delete;

    // A standalone object of the one collider in view.colliders, on its
    // owner's layer, a trigger when the collider is one now.
    PhysicsObject view;
    bool visible = false;  // has a shape and a finite pose
    bool placed = false;   // `shape` and the pose were made for the collider in view.colliders
    btCollisionShape* shape = nullptr;  // the record's own when it fits, else ownedShape
    std::unique_ptr<btCollisionShape> ownedShape;
    ColliderShape built;  // what `shape` was made for, at builtScale
    Vec3 builtScale{1.0f};
    Mat4 matrix{0.0f};           // the owner's world matrix when it was placed
    btVector3 aabbMin{0, 0, 0};  // bounds in the world [m], padded as Bullet pads its own
    btVector3 aabbMax{0, 0, 0};
};

}  // namespace fc
