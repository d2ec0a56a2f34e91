#pragma once
// The snow environment scene (missions 11 and above): a cold pale sun and
// coloured primitive scenery (pines, snow drifts, ice rocks, huts) outside
// the play area. Scenery only: no colliders, nothing walked on.

namespace fc {

class World;

// Scene builder: one root "Environment_Snow" in the scene being built.
void BuildEnvironmentSnow(World& world);

}  // namespace fc
