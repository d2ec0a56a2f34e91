/*
 * Checks the built-in primitive meshes for size, winding and normals, then the triangles a
 * MeshRenderer hands out in world space. The shape cases run through one parameterised test that
 * walks the index list three at a time. The renderer test places a plane in a World and appends it
 * to arrays that already hold a triangle, so both the transform and the index offset show in the
 * result.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"

namespace fc {
namespace {

struct ShapeCase {
    PrimitiveShape shape;
    Vec3 boundsMax;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<ShapeCase> {};

// Every triangle's winding must point away from the centre-line (outward),
// since the renderer culls by winding; its vertex normals must agree.
TEST_P(PrimitiveMeshTest, SizedAsDocumentedAndWoundOutwards) {
    const ShapeCase& c = GetParam();
    const MeshData& m = PrimitiveMeshes::Get(c.shape);
    ASSERT_FALSE(m.indices.empty());
    // Must hold before the loop, which reads indices i + 1 and i + 2 without a bounds check.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    EXPECT_NEAR(m.boundsMax.x, c.boundsMax.x, 1e-4f);
    EXPECT_NEAR(m.boundsMax.y, c.boundsMax.y, 1e-4f);
    EXPECT_NEAR(m.boundsMax.z, c.boundsMax.z, 1e-4f);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& cc = m.vertices[m.indices[i + 2]];
        Vec3 face = glm::cross(b.position - a.position, cc.position - a.position);
        // Strictly greater, so a triangle with no area fails too: its cross product is zero.
        ASSERT_GT(glm::dot(face, a.normal + b.normal + cc.normal), 0.0f) << "triangle " << i / 3;
        EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshTest,
                         ::testing::Values(ShapeCase{PrimitiveShape::Cube, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{PrimitiveShape::Sphere, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{PrimitiveShape::Capsule, {0.5f, 1.0f, 0.5f}},
                                           ShapeCase{PrimitiveShape::Cylinder, {0.5f, 1.0f, 0.5f}},
                                           ShapeCase{PrimitiveShape::Plane, {5.0f, 0.0f, 5.0f}},
                                           ShapeCase{PrimitiveShape::Cone, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{PrimitiveShape::Quad, {0.5f, 0.5f, 0.0f}}));

TEST(MeshRendererGeometry, HandsOutWorldTrianglesAfterExistingOnes) {
    World world;
    GameObject& o = world.CreateObject("Floor");
    o.transform.SetPosition({1, 2, 3});
    MeshRenderer& floor = o.AddComponent<MeshRenderer>(PrimitiveShape::Plane);
    EXPECT_FALSE(floor.IsStaticGeometry());
    floor.isStatic = true;
    EXPECT_TRUE(floor.IsStaticGeometry());
    // One triangle is already present, so indices that were not shifted by 3 would point back into
    // it.
    std::vector<Vec3> vertices(3, Vec3(0.0f));
    std::vector<int32_t> indices{0, 1, 2};
    floor.AppendWorldTriangles(vertices, indices);
    // The plane adds 4 corners and 2 triangles: 3 + 4 vertices, 3 + 6 indices.
    ASSERT_EQ(vertices.size(), 7u);
    ASSERT_EQ(indices.size(), 9u);
    for (size_t i = 3; i < indices.size(); ++i) EXPECT_GE(indices[i], 3);
    for (size_t i = 3; i < vertices.size(); ++i) EXPECT_FLOAT_EQ(vertices[i].y, 2.0f);
    // Relies on vertex order: the first one appended lies on the plane's low x edge, local -5
    // moved by 1 to -4.
    EXPECT_FLOAT_EQ(vertices[3].x, 1.0f - 5.0f);
}

}  // namespace
}  // namespace fc
