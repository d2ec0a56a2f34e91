#pragma once
// The sky shader's colour for a view ray, written out again on the processor
// for tests to check the sky against: the gradient from the top colour to
// the horizon's and down to the ground's, and the sun's disc and halo.

#include <algorithm>
#include <cmath>

#include "engine/render/RenderFrame.h"

namespace fc::test {

// Linear 0..1 (and above, where the glow adds) for `ray` from the camera.
inline Vec3 SkyColour(const RenderFrame& f, Vec3 ray) {
    Vec3 dir = glm::normalize(ray);
    float up = 1.0f - std::clamp(dir.y, 0.0f, 1.0f);
    Vec3 c = glm::mix(f.skyTop, f.skyHorizon, up * up);
    c = glm::mix(c, f.skyGround, std::clamp(-dir.y * 8.0f, 0.0f, 1.0f));
    float toSun = std::max(glm::dot(dir, -f.sunDirection), 0.0f);
    Vec3 glow = f.hasSun ? f.sunGlow : Vec3(0.0f);
    return c + glow * (std::pow(toSun, 600.0f) * 2.0f + std::pow(toSun, 14.0f) * 0.22f);
}

}  // namespace fc::test
