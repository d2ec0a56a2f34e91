#pragma once
// The physics world's record of one enabled collider (engine-internal).

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/MeshRayGrid.h"

namespace fc {

struct PhysicsObject;

struct ColliderRecord {
    Collider* collider = nullptr;  // removed from the world in the collider's OnDisable
    Handle<Collider> handle;
    PhysicsObject* object = nullptr;  // the collision object it is part of
    size_t index = 0;                 // in the scene's collider list

    bool placedAsTrigger = false;  // isTrigger when it was placed
    ColliderShape built;           // description of `shape`
    Vec3 builtScale{1.0f};
    bool hasShape = false;  // `built` describes the current shape (which may be null: empty mesh)

    // Triangle meshes keep their own copy of the triangles the shape points into.
    std::vector<Vec3> meshVertices;
    std::vector<int32_t> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;
    MeshRayGrid meshGrid;  // the same triangles for ray casts; empty: rays use meshShape
    uint64_t meshVersion = ~uint64_t{0};
    bool emptyMeshLogged = false;

    // Declared after the mesh, which a scaled mesh shape points into.
    btCollisionShape* shape = nullptr;             // null: collides with nothing
    std::unique_ptr<btCollisionShape> ownedShape;  // `shape` unless it is the mesh itself
};

}  // namespace fc
