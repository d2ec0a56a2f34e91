/*
 * Registers the mesh with the world's RenderSystem, if present, and appends its triangles in world
 * space to the caller's lists.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSystem.h"

namespace fc {

void MeshRenderer::AppendWorldTriangles(std::vector<Vec3>& vertices,
                                        std::vector<int32_t>& indices) const {
    const MeshData& mesh = PrimitiveMeshes::Get(shape);
    const Mat4& toWorld = GetTransform().LocalToWorld();
    // Taken before any vertex is added, since mesh indices count from 0: with 24 vertices already
    // listed, mesh index 2 becomes 26.
    auto base = static_cast<int32_t>(vertices.size());
    // The w of 1 lets the transform's translation apply.
    for (const MeshVertex& v : mesh.vertices) vertices.push_back(Vec3(toWorld * Vec4(v.position, 1.0f)));
    for (uint32_t i : mesh.indices) indices.push_back(base + static_cast<int32_t>(i));
}

void MeshRenderer::OnEnable() {
    if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Add(*this);
}

void MeshRenderer::OnDisable() {
    if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Remove(*this);
}

void MeshRenderer::OnDestroy() { OnDisable(); }

}  // namespace fc
