#pragma once
// How a surface looks: base colour, glow and an optional picture.
//
// Designer fields:
//   color     base colour, linear RGBA 0..1; alpha below 1 is drawn opaque (default white)
//   emissive  light the surface gives off itself, linear RGB, added after lighting (default black)
//   texture   optional picture multiplied with the colour (default none)

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"

namespace fc {

struct Material {
    Vec4 color{1.0f};
    Vec3 emissive{0.0f};
    std::shared_ptr<const Image> texture;
};

}  // namespace fc
