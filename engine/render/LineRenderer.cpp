/*
 * Registers the strip with the world's RenderSystem, if there is one, and converts end points from
 * object to world space unless useWorldSpace is set.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace fc {

Vec3 LineRenderer::WorldStart() const { return useWorldSpace ? start : GetTransform().TransformPoint(start); }

Vec3 LineRenderer::WorldEnd() const { return useWorldSpace ? end : GetTransform().TransformPoint(end); }

void LineRenderer::OnEnable() {
    if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Add(*this);
}

void LineRenderer::OnDisable() {
    if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Remove(*this);
}

// Destruction takes the same path as disabling, again skipping a missing RenderSystem.
void LineRenderer::OnDestroy() { OnDisable(); }

}  // namespace fc
