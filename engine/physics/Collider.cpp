/*
 * Joins a collider to its world's physics scene while it is enabled and supplies its shape as
 * world-space triangles. The concrete collider appends local triangles, which are then transformed
 * in place.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace fc {

void Collider::OnEnable() {
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    if (physics == nullptr) {
        Log::Error("Collider on '" + GetObject().name + "' has no PhysicsWorld to join");
        return;
    }
    physics->Scene().AddCollider(*this);
}

void Collider::OnDisable() {
    // Null when enabling found no PhysicsWorld, so there is nothing to remove.
    if (record_ == nullptr) return;
    if (PhysicsWorld* physics = PhysicsWorld::Of(GetWorld())) physics->Scene().RemoveCollider(*this);
}

void Collider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int32_t>& indices) const {
    // Vertices before this index were in the list already and must not be transformed.
    const size_t first = vertices.size();
    AppendLocalTriangles(vertices, indices);
    const Mat4& m = GetTransform().LocalToWorld();
    for (size_t i = first; i < vertices.size(); ++i) vertices[i] = Vec3(m * Vec4(vertices[i], 1.0f));
}

bool Collider::IsStaticGeometry() const {
    return !isTrigger && GetObject().GetComponent<RigidBody>() == nullptr;
}

}  // namespace fc
