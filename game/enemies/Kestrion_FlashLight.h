#pragma once
// Fades the PointLight on its object: every frame the intensity drops by
// LightMult x frame time, down to 0.
//
// Designer fields:
//   LightMult   intensity lost per second, 2 [Limit: >= 0]

#include "engine/core/Component.h"

namespace fc {

class Kestrion_FlashLight : public Component {
public:
    float LightMult = 2.0f;

protected:
    void OnUpdate() override;
};

}  // namespace fc
