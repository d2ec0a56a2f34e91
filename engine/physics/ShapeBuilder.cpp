/*
 * Turns a collider's description and its object's scale into a Bullet shape. Boxes, spheres and
 * capsules are made anew on each call, while a mesh keeps its triangles and tree in the record and
 * rebuilds them only when its version changes. Other scales of a mesh are thin wrappers around
 * that one tree, so the tree must outlive them.
 */
#include "engine/physics/ShapeBuilder.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderRecord.h"
#include "engine/physics/MeshCollider.h"

namespace fc {

namespace {

constexpr float kMinExtent = 0.001f;      // [m]
constexpr float kDefaultMargin = 0.04f;  // Bullet's convex margin [m]

float MaxAbs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Negative scales count by their size, and each side is at least kMinExtent. A side of 0.02 m has
// a half extent of 0.01, so the margin becomes 0.005 instead of 0.04.
std::unique_ptr<btCollisionShape> MakeBox(const ColliderShape& s, Vec3 scale) {
    Vec3 half = glm::max(glm::abs(s.size * scale), Vec3(kMinExtent)) * 0.5f;
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // The margin lies inside the box; thin boxes need a thinner one.
    float minHalf = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(kDefaultMargin, 0.5f * minHalf));
    return box;
}

// The height includes both caps. Radius 0.5 and height 2 at scale (1, 2, 1) give r = 0.5 and h = 4
// - 1 = 3; a height below the diameter gives h = 0, a sphere.
std::unique_ptr<btCollisionShape> MakeCapsule(const ColliderShape& s, Vec3 scale) {
    float r = std::max(s.radius * std::max(std::fabs(scale.x), std::fabs(scale.z)), kMinExtent);
    float h = std::max(s.height * std::fabs(scale.y) - 2.0f * r, 0.0f);  // between the cap centres
    return std::make_unique<btCapsuleShape>(r, h);
}

// Copies the triangles and builds the tree once per mesh version.
void RefreshMesh(ColliderRecord& record, const ColliderShape& s) {
    if (record.meshVersion == s.meshVersion) return;
    // Noted before the early returns, so a mesh without triangles is not examined again until its
    // version changes.
    record.meshVersion = s.meshVersion;
    // The shape points into the array, and the array into the two vectors. They are released in
    // that order before the vectors are overwritten.
    record.meshShape.reset();
    record.meshArray.reset();
    record.meshGrid.Clear();
    const auto* mesh = dynamic_cast<const MeshCollider*>(record.collider);
    if (mesh == nullptr) return;
    record.meshVertices = mesh->Vertices();
    record.meshIndices = mesh->Indices();
    if (record.meshIndices.empty()) return;
    // Lets the error appear again if a later version of the mesh is empty.
    record.emptyMeshLogged = false;
    // Bullet reads the record's vectors in place, without a copy, so they must not change or move
    // while meshShape exists. The cast relies on Vec3 being laid out as btScalar components.
    record.meshArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(record.meshIndices.size() / 3), record.meshIndices.data(),
        static_cast<int>(3 * sizeof(int32_t)), static_cast<int>(record.meshVertices.size()),
        reinterpret_cast<btScalar*>(record.meshVertices.data()), static_cast<int>(sizeof(Vec3)));
    record.meshShape = std::make_unique<btBvhTriangleMeshShape>(record.meshArray.get(), true);
    record.meshGrid.Build(record.meshVertices, record.meshIndices);
}

btCollisionShape* MakeMesh(ColliderRecord& record, const ColliderShape& s, Vec3 scale,
                           std::unique_ptr<btCollisionShape>& owned) {
    RefreshMesh(record, s);
    if (!record.meshShape) {
        if (!record.emptyMeshLogged) {
            Log::Error("MeshCollider on '" + record.collider->GetObject().name +
                       "' has no triangles: it collides with nothing");
            record.emptyMeshLogged = true;
        }
        return nullptr;
    }
    if (scale == Vec3(1.0f)) return record.meshShape.get();
    // The scaled shape divides by the scale, so a zero axis is raised to 0.0001. The sign is
    // dropped.
    Vec3 safe = glm::max(glm::abs(scale), Vec3(1e-4f));
    owned = std::make_unique<btScaledBvhTriangleMeshShape>(record.meshShape.get(), ToBt(safe));
    return owned.get();
}

}  // namespace

// The caller must keep `owned` alive as long as it uses the result, and must not delete the
// pointer, which may be the record's own tree. A changed mesh version replaces that tree, so
// pointers obtained earlier for the same mesh are then stale.
btCollisionShape* MakeShape(ColliderRecord& record, const ColliderShape& shape, Vec3 scale,
                            std::unique_ptr<btCollisionShape>& owned) {
    owned.reset();
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            owned = MakeBox(shape, scale);
            break;
        case ColliderShape::Kind::Sphere:
            // Radius 0.5 at scale (1, -3, 2) gives 1.5.
            owned =
                std::make_unique<btSphereShape>(std::max(shape.radius * MaxAbs(scale), kMinExtent));
            break;
        case ColliderShape::Kind::Capsule:
            owned = MakeCapsule(shape, scale);
            break;
        case ColliderShape::Kind::Mesh:
            return MakeMesh(record, shape, scale, owned);
    }
    return owned.get();
}

void BuildShape(ColliderRecord& record, const ColliderShape& shape, Vec3 scale) {
    // The old shape goes first: a scaled mesh points into the tree a new mesh replaces.
    record.shape = nullptr;
    record.ownedShape.reset();
    record.shape = MakeShape(record, shape, scale, record.ownedShape);
}

}  // namespace fc
