#pragma once
// Draws one built-in mesh with a material at its object's transform, and
// hands the same triangles to the navigation builder.
//
// Designer fields:
//   shape        which built-in mesh (default Cube; sizes in PrimitiveShape.h)
//   material     colour, glow and picture (default plain white)
//   castShadows  drawn into the sun's shadow map (default true)
//   isStatic     part of the level's fixed walkable geometry (default false)

#include "engine/core/Component.h"
#include "engine/core/GeometrySource.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveShape.h"

namespace fc {

class MeshRenderer : public Component, public GeometrySource {
public:
    PrimitiveShape shape = PrimitiveShape::Cube;
    Material material;
    bool castShadows = true;
    bool isStatic = false;

    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveShape s, Vec4 color = Vec4(1.0f)) : shape(s) { material.color = color; }

    void AppendWorldTriangles(std::vector<Vec3>& vertices,
                              std::vector<int32_t>& indices) const override;
    bool IsStaticGeometry() const override { return isStatic; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace fc
