#pragma once
// Put on a level's root object: when enabled, builds a navigation mesh from
// the static geometry (GeometrySource components) on its object and beneath,
// and hands it to the world's NavigationSystem; disabling removes it again.
// The build happens inside OnEnable, so sources must be able to give their
// triangles from their own fields before their OnCreate has run.
//
// One mesh is in use at a time: the most recently built surface's. A level
// with no usable geometry logs an error line and installs no mesh; agents
// then report Invalid paths.
//
// Designer-set fields:
//   settings   agent size and build resolution (see NavMeshSettings)

#include "engine/core/Component.h"
#include "engine/nav/NavMeshSettings.h"

namespace fc {

class NavigationSystem;

class NavMeshSurface : public Component {
public:
    NavMeshSettings settings;

    // Collects the geometry and builds the mesh now, replacing the one in use.
    // False (with an error line) when nothing could be built.
    bool Rebuild();
    // Whether this surface's mesh is the one in use.
    bool HasMesh() const;
    // Polygons of the mesh in use when it is this surface's, else 0.
    int PolygonCount() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    NavigationSystem* System() const;
};

}  // namespace fc
