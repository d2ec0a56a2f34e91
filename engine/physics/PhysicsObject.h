#pragma once
// One collision object of the physics world (engine-internal): a rigid body
// with the solid colliders of its object, or a single static collider or
// trigger.

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace fc {

class GameObject;
class RigidBody;
struct ColliderRecord;

enum class ObjectKind : uint8_t { Static, Trigger, Kinematic, Dynamic };

struct PhysicsObject {
    uint32_t id = 0;  // unique for the life of the scene, never reused
    ObjectKind kind = ObjectKind::Static;
    GameObject* owner = nullptr;  // records leave before their components do
    RigidBody* body = nullptr;    // Kinematic and Dynamic
    bool onBody = false;          // a trigger on an object with a rigid body
    size_t index = 0;             // in the scene's object list

    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for bodies
    std::unique_ptr<btCompoundShape> compound;  // bodies only
    std::vector<ColliderRecord*> colliders;     // standalone: exactly one
    std::vector<ColliderRecord*> children;      // the compound's children, in its order

    Mat4 syncedMatrix{0.0f};  // the transform matrix the simulation last agreed with
    Vec3 scale{1.0f};
    int layer = 0;
    bool inWorld = false;
    bool joinedBefore = false;  // has been in the simulation at least once
    bool dirty = true;          // shape, flags or layer need rebuilding
    // Standalone only: moved lately, so simulated as a kinematic object that
    // stays awake; movedAtStep is the scene's step count at its last move.
    bool moving = false;
    uint64_t movedAtStep = 0;
    bool badPoseLogged = false;
    // The next step rebuilds it: until then queries skip it and see its
    // colliders through stand-ins (PendingCollider).
    bool viewed = false;
    bool wasAwake = true;
    int depth = 0;  // hierarchy depth, for writing parents before children

    // Body settings as last handed to the simulation.
    float appliedMass = -1.0f;
    float goodMass = 1.0f;  // the last valid mass field, for refusing NaN
    float appliedDrag = -1.0f;
    float appliedAngularDrag = -1.0f;
    float appliedStep = -1.0f;
    bool appliedGravity = true;
    bool appliedFreeze = false;
    bool appliedKinematic = false;

    // Velocities at the start of the current tick, for contact reports.
    Vec3 tickVelocity{0.0f};
    Vec3 tickAngularVelocity{0.0f};

    bool HasBody() const {
        return kind == ObjectKind::Dynamic || kind == ObjectKind::Kinematic || onBody;
    }
    // The collider a contact or ray names by child index (compound) or any index (standalone).
    ColliderRecord* ColliderAt(int part) const {
        if (compound && part >= 0 && static_cast<size_t>(part) < children.size()) {
            return children[static_cast<size_t>(part)];
        }
        if (!children.empty()) return children.front();
        return colliders.empty() ? nullptr : colliders.front();
    }
};

}  // namespace fc
