/*
 * Keeps a triangle list in the object's local space, where both setters end in SetMesh, so no
 * geometry is stored unchecked. Describe passes on only a version number for the triangles, while
 * AppendLocalTriangles copies out the geometry itself.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace fc {

bool MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int32_t> indices) {
    const std::string where = "MeshCollider on '" + GetObject().name + "': ";
    if (indices.size() % 3 != 0) {
        Log::Error(where + "index count " + std::to_string(indices.size()) + " is not a multiple of 3");
        return false;
    }
    for (int32_t i : indices) {
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            Log::Error(where + "index " + std::to_string(i) + " is out of range");
            return false;
        }
    }
    for (const Vec3& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            Log::Error(where + "a vertex is not finite");
            return false;
        }
    }
    // Reached only after every check, so a refusal leaves version_ alone too; two empty lists pass
    // and store an empty mesh.
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ++version_;
    return true;
}

bool MeshCollider::SetMeshFromGeometry(const GeometrySource& source) {
    std::vector<Vec3> vertices;
    std::vector<int32_t> indices;
    source.AppendWorldTriangles(vertices, indices);
    const Mat4 toLocal = glm::inverse(GetTransform().LocalToWorld());
    // The w of 1 makes the matrix's translation apply to the point.
    for (Vec3& v : vertices) v = Vec3(toLocal * Vec4(v, 1.0f));
    return SetMesh(std::move(vertices), std::move(indices));
}

ColliderShape MeshCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.center = center;
    s.meshVersion = version_;
    return s;
}

void MeshCollider::AppendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int32_t>& indices) const {
    // Read before any vertex is added: with 4 vertices already in the list, this mesh's index 2
    // becomes 6.
    const auto base = static_cast<int32_t>(vertices.size());
    for (const Vec3& v : vertices_) vertices.push_back(v + center);
    for (int32_t i : indices_) indices.push_back(base + i);
}

}  // namespace fc
