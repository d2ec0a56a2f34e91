#pragma once
// The built-in meshes, generated once on first use and shared.

#include "engine/render/MeshData.h"
#include "engine/render/PrimitiveShape.h"

namespace fc {

class PrimitiveMeshes {
public:
    static const MeshData& Get(PrimitiveShape shape);

private:
    static MeshData Build(PrimitiveShape shape);
};

}  // namespace fc
