/*
 * Pulse() sets the light to its peak; OnUpdate then lowers it to zero, and the glow's alpha
 * follows.
 */
#include "app/DemoLightPulse.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Billboard.h"
#include "engine/render/PointLight.h"

namespace fc {

void DemoLightPulse::Pulse() {
    if (auto* light = GetObject().GetComponent<PointLight>()) light->intensity = peakIntensity;
}

void DemoLightPulse::OnUpdate() {
    auto* light = GetObject().GetComponent<PointLight>();
    if (light == nullptr) return;
    light->intensity = std::max(0.0f, light->intensity - fadePerSecond * GetTime().frameTime);
    if (Billboard* b = glow.Get()) {
        // At peak 4, intensity 1 gives alpha 0.25; the floor avoids dividing by a zero peak.
        b->color.w = std::min(1.0f, light->intensity / std::max(peakIntensity, 1e-3f));
        b->SetEnabled(light->intensity > 0.0f);
    }
}

}  // namespace fc
