/*
 * Adds the billboard to the world's RenderSystem on enable and removes it on disable or destroy,
 * doing nothing without that system.
 */
#include "engine/render/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace fc {

void Billboard::OnEnable() {
    if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Add(*this);
}

void Billboard::OnDisable() {
    if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Remove(*this);
}

void Billboard::OnDestroy() { OnDisable(); }

}  // namespace fc
