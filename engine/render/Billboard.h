#pragma once
// A square that always faces the camera, centred on its object: muzzle
// flashes, sparks, glows. Not lit; drawn after the solid scene with alpha blending.
//
// Designer fields:
//   size     edge length in metres, times the object's largest scale (default 0.5) [Limit: > 0]
//   color    linear RGBA; alpha is opacity (default flash orange)
//   texture  optional picture multiplied with the colour (default none)
//   soft     fades from the centre to a round edge when there is no texture (default true)
//   glow     adds its light to what lies behind instead of covering it: fire,
//            flashes, sparks (default false: smoke, dust)

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"

namespace fc {

class Billboard : public Component {
public:
    float size = 0.5f;
    Vec4 color{1.0f, 0.75f, 0.3f, 1.0f};
    std::shared_ptr<const Image> texture;
    bool soft = true;
    bool glow = false;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace fc
