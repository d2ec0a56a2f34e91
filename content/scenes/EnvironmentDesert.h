#pragma once
// The desert environment scene (missions 1 to 10): a warm low sun and
// coloured primitive scenery (dunes, rocks, cacti, ruined walls, palms)
// outside the play area. Scenery only: no colliders, nothing walked on.

namespace fc {

class World;

// Scene builder: one root "Environment_Desert" in the scene being built.
void BuildEnvironmentDesert(World& world);

}  // namespace fc
