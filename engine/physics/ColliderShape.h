#pragma once
// The plain description of a collider's shape in its object's local space
// (before the object's scale). The physics world rebuilds a collider's
// physical shape whenever this description or the object's world scale
// changes by more than a ten-thousandth of the value (rounding in a turning
// hierarchy rebuilds nothing).

#include <cstdint>

#include "engine/core/Math.h"

namespace fc {

struct ColliderShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 center{0.0f};     // offset from the object's origin [m]
    Vec3 size{1.0f};       // box: full edge lengths [m]
    float radius = 0.5f;   // sphere and capsule [m]
    float height = 2.0f;   // capsule: end to end along Y, caps included [m]
    uint64_t meshVersion = 0;  // mesh: changes whenever its triangles change

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace fc
