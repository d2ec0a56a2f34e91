#include "engine/render/FadingEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Billboard.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/PointLight.h"

namespace fc {

void FadingEffect::OnStart() {
    // The template's values are the full-strength look; each frame scales them.
    GameObject& o = GetObject();
    if (const Billboard* b = o.GetComponent<Billboard>()) {
        baseSize_ = b->size;
        baseBillboardAlpha_ = b->color.w;
    }
    if (const LineRenderer* l = o.GetComponent<LineRenderer>()) baseLineAlpha_ = l->color.w;
    if (const PointLight* p = o.GetComponent<PointLight>()) baseIntensity_ = p->intensity;
    Apply(0.0f);
}

void FadingEffect::OnUpdate() {
    if (removed_) return;
    const float dt = GetTime().frameTime;
    age_ += dt;
    // Written so that a NaN or non-positive life also ends the effect.
    if (!(life > 0.0f) || !(age_ < life)) {
        removed_ = true;
        GetWorld().Destroy(GetObject());
        return;
    }
    if (rise != 0.0f)
        GetTransform().SetPosition(GetTransform().Position() + Vec3(0.0f, rise * dt, 0.0f));
    Apply(age_ / life);
}

void FadingEffect::Apply(float t) {
    const float left = std::pow(std::clamp(1.0f - t, 0.0f, 1.0f), std::max(fadePower, 1e-3f));
    GameObject& o = GetObject();
    if (Billboard* b = o.GetComponent<Billboard>()) {
        const float scale = std::max(startScale + (endScale - startScale) * t, 0.0f);
        // A billboard needs a size above 0; a vanishing one is kept a speck.
        b->size = std::max(baseSize_ * scale, 1e-4f);
        b->color.w = baseBillboardAlpha_ * left;
    }
    if (LineRenderer* l = o.GetComponent<LineRenderer>()) l->color.w = baseLineAlpha_ * left;
    if (PointLight* p = o.GetComponent<PointLight>()) p->intensity = baseIntensity_ * left;
}

}  // namespace fc
