#pragma once
// A flat glowing strip between two points that always faces the camera:
// bullet tracers, ropes seen from afar, laser sights. Not lit; drawn after
// the solid scene with alpha blending.
//
// Designer fields:
//   start, end      end points in metres, in the object's own space unless useWorldSpace
//   useWorldSpace   the points are world positions (default false)
//   width           metres (default 0.04) [Limit: > 0]
//   color           linear RGBA; alpha is opacity (default pale yellow)
//   glow            adds its light to what lies behind instead of covering it (default false)

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {

class LineRenderer : public Component {
public:
    Vec3 start{0.0f};
    Vec3 end{0.0f, 0.0f, 1.0f};
    bool useWorldSpace = false;
    float width = 0.04f;
    Vec4 color{1.0f, 0.92f, 0.6f, 0.9f};
    bool glow = false;

    Vec3 WorldStart() const;
    Vec3 WorldEnd() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace fc
