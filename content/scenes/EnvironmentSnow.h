#pragma once
// The snow base environment scene (missions 11 and above): a low cold sun
// with shadows, a pale overcast sky and denser fog, snow to the horizon,
// and a base of wooden huts, fences, watch towers, fuel drums and pine
// forest around the play area, with mountains far off. Scenery only: no
// colliders, nothing walked on.

namespace fc {

class World;

// Scene builder: one root "Environment_Snow" in the scene being built.
void BuildEnvironmentSnow(World& world);

}  // namespace fc
