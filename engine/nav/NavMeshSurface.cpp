/*
 * Turns the static geometry under a GameObject into a navigation mesh and installs it in the
 * world's NavigationSystem with this component as its owner. Enabling builds and disabling clears.
 * The owner pointer decides whether a clear or a query applies, so a surface whose mesh has been
 * replaced leaves the newer one alone.
 */
#include "engine/nav/NavMeshSurface.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"

namespace fc {

NavigationSystem* NavMeshSurface::System() const { return GetWorld().GetSystem<NavigationSystem>(); }

void NavMeshSurface::OnEnable() { Rebuild(); }

void NavMeshSurface::OnDisable() {
    if (NavigationSystem* system = System()) system->ClearNavMesh(this);
}

bool NavMeshSurface::Rebuild() {
    const std::string who = "NavMeshSurface on '" + GetObject().name + "': ";
    NavigationSystem* system = System();
    if (system == nullptr) {
        Log::Error(who + "the world has no NavigationSystem; no navigation mesh");
        return false;
    }
    std::vector<Vec3> vertices;
    std::vector<int32_t> indices;
    NavMesh::CollectGeometry(GetObject(), vertices, indices);
    std::string error;
    std::unique_ptr<NavMesh> mesh = NavMesh::Build(vertices, indices, settings, error);
    if (mesh == nullptr) {
        Log::Error(who + error + "; no navigation mesh");
        // A failed rebuild must not leave this surface's old mesh behind.
        system->ClearNavMesh(this);
        return false;
    }
    // Bad triangles cost only themselves: the rest of the mesh is still installed and the result
    // is true.
    if (mesh->SkippedTriangles() > 0) {
        Log::Error(who + "skipped " + std::to_string(mesh->SkippedTriangles()) +
                   " triangles with a bad index or a non-finite corner");
    }
    system->SetNavMesh(std::move(mesh), this);
    return true;
}

bool NavMeshSurface::HasMesh() const {
    NavigationSystem* system = System();
    return system != nullptr && system->HasNavMesh() && system->IsMeshOwner(this);
}

// HasMesh returns true only with a non-null system, so System() can be followed here without
// another check.
int NavMeshSurface::PolygonCount() const {
    return HasMesh() ? System()->GetNavMesh()->PolygonCount() : 0;
}

}  // namespace fc
