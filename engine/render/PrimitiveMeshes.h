#pragma once
// The built-in meshes, generated once on first use and shared. Round shapes
// come in three levels of detail (0 finest); boxes, planes and quads are the
// same at every level.

#include "engine/render/MeshData.h"
#include "engine/render/PrimitiveShape.h"

namespace fc {

inline constexpr int kMeshLodCount = 3;

class PrimitiveMeshes {
public:
    // [lod: 0..kMeshLodCount-1; larger values use the coarsest]
    static const MeshData& Get(PrimitiveShape shape, int lod = 0);
    // The level for a mesh that covers about `pixels` of the picture's height.
    static int LodForPixels(float pixels);
    // False for shapes that look the same at every level (cube, plane, quad).
    static bool HasLevels(PrimitiveShape shape);
    // A coarser mesh still with shared corners welded together (normals and
    // texture coordinates then mean nothing): for depth-only shadow drawing.
    static const MeshData& GetShadowCaster(PrimitiveShape shape);

private:
    // lod -1: the shadow caster level.
    static MeshData Build(PrimitiveShape shape, int lod);
    static MeshData Build(PrimitiveShape shape, int segments, int rings);
    static MeshData Weld(const MeshData& mesh);
};

}  // namespace fc
