#pragma once
// Running counts of the physics world's costly rebuilds, for tests and
// benchmarks: an object that only moves or turns adds to neither.

#include <cstdint>

namespace fc {

struct PhysicsCounts {
    uint64_t shapeBuilds = 0;  // collider shapes built (first builds included)
    uint64_t reAdds = 0;       // collision objects taken out of the simulation and put back
};

}  // namespace fc
