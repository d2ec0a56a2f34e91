#include "game/enemies/Kestrion_FlashLight.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/PointLight.h"

namespace fc {

void Kestrion_FlashLight::OnUpdate() {
    PointLight* light = GetObject().GetComponent<PointLight>();
    if (light == nullptr) return;
    // The light may not go negative; a spent flash simply stays dark.
    light->intensity = std::max(0.0f, light->intensity - LightMult * GetTime().frameTime);
}

}  // namespace fc
