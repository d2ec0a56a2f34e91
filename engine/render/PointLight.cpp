/*
 * Keeps the light listed with the world's RenderSystem while it is enabled; in a world without
 * that system nothing happens.
 */
#include "engine/render/PointLight.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace fc {

void PointLight::OnEnable() {
    if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Add(*this);
}

void PointLight::OnDisable() {
    if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Remove(*this);
}

// Remove ignores a light no longer listed, so following OnDisable does no harm.
void PointLight::OnDestroy() { OnDisable(); }

}  // namespace fc
