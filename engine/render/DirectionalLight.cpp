/*
 * Enters the light in the render system's list of suns while enabled, doing nothing in a world
 * without that system.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace fc {

void DirectionalLight::OnEnable() {
    if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Add(*this);
}

void DirectionalLight::OnDisable() {
    if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Remove(*this);
}

// The list holds raw pointers, so a destroyed light must leave it too.
void DirectionalLight::OnDestroy() { OnDisable(); }

}  // namespace fc
