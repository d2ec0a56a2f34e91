#pragma once
// The desert town environment scene (missions 1 to 10): a warm high sun
// with shadows, a hazy sky and fog, sand to the horizon, and a town of
// flat-roofed clay houses, palms, rocks, wrecks and dunes around the play
// area. Scenery only: no colliders, nothing walked on.

namespace fc {

class World;

// Scene builder: one root "Environment_Desert" in the scene being built.
void BuildEnvironmentDesert(World& world);

}  // namespace fc
