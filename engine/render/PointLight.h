#pragma once
// A light shining from its object's position in every direction, fading
// smoothly to nothing at its range. Up to four are used per frame: the
// brightest ones nearest the camera.
//
// Designer fields:
//   color      linear RGB (default white)
//   intensity  multiplier, may change every frame (default 1) [Limit: >= 0]
//   range      metres (default 10) [Limit: > 0]

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {

class PointLight : public Component {
public:
    Vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace fc
