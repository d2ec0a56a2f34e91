#pragma once
// The built-in meshes. Each is centred on its object's origin and fits a
// 1 m box unless noted:
//   Cube      1 m edges
//   Sphere    1 m diameter
//   Capsule   1 m diameter, 2 m tall along Y
//   Cylinder  1 m diameter, 2 m tall along Y
//   Plane     10 m x 10 m in XZ, facing +Y
//   Cone      1 m base diameter, 1 m tall, tip at +Y
//   Quad      1 m x 1 m in XY, facing -Z (towards a camera looking along +Z)

#include <cstdint>

namespace fc {

enum class PrimitiveShape : uint8_t { Cube, Sphere, Capsule, Cylinder, Plane, Cone, Quad };

inline constexpr int kPrimitiveShapeCount = 7;

}  // namespace fc
