#pragma once
// The sun: parallel light travelling along its object's +Z, with one shadow
// map that covers the area around the camera. Only one lights a frame: the
// enabled one with the highest priority (the earliest enabled on a tie).
//
// Designer fields:
//   color           linear RGB (default warm white)
//   intensity       multiplier (default 1) [Limit: >= 0]
//   ambientColor    light that reaches every surface, linear RGB (default soft blue-grey)
//   shadows         casts shadows (default true)
//   shadowDistance  metres of scene around the camera that get shadows (default 40) [Limit: > 0]
//   shadowMapSize   texels per side (default 1024) [Limit: 256..4096]
//   shadowBias      depth offset against shadow acne, in map depth units (default 0.0015)
//   priority        an environment's sun outranks a scene's plain daylight (default 0)

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {

class DirectionalLight : public Component {
public:
    Vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
    Vec3 ambientColor{0.30f, 0.33f, 0.40f};
    bool shadows = true;
    float shadowDistance = 40.0f;
    int shadowMapSize = 1024;
    float shadowBias = 0.0015f;
    int priority = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace fc
