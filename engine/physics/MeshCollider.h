#pragma once
// A static triangle-mesh collider: level geometry or a render mesh's
// triangles. Only static: on an object with a RigidBody it is left out of the
// body (error line) and stays a static collider of its own.
//
// A mesh without triangles (the empty level) collides with nothing: the
// collider stays out of physics and says so once in an error line.

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace fc {

class MeshCollider : public Collider {
public:
    // Sets the triangles in the object's local space: three indices per
    // triangle into `vertices`. Refused (false, error line, mesh unchanged)
    // when the index count is not a multiple of 3, an index is out of range or
    // a vertex is not finite.
    bool SetMesh(std::vector<Vec3> vertices, std::vector<int32_t> indices);
    // Takes the world-space triangles of `source` (a mesh renderer, say) into
    // this object's local space.
    bool SetMeshFromGeometry(const GeometrySource& source);

    const std::vector<Vec3>& Vertices() const { return vertices_; }
    const std::vector<int32_t>& Indices() const { return indices_; }
    size_t TriangleCount() const { return indices_.size() / 3; }

    ColliderShape Describe() const override;

protected:
    void AppendLocalTriangles(std::vector<Vec3>& vertices,
                              std::vector<int32_t>& indices) const override;

private:
    std::vector<Vec3> vertices_;
    std::vector<int32_t> indices_;
    uint64_t version_ = 0;
};

}  // namespace fc
