#pragma once
// Running counts of the physics world's costly rebuilds, for tests and
// benchmarks: an object that only moves or turns adds to neither.

#include <cstddef>
#include <cstdint>

namespace fc {

struct PhysicsCounts {
    uint64_t shapeBuilds = 0;  // collider shapes built (first builds included)
    uint64_t reAdds = 0;       // collision objects taken out of the simulation and put back
};

// What the physics world holds at one moment, for tests that look for leaks.
struct PhysicsLiveCounts {
    size_t objects = 0;    // rigid bodies and standalone (static or trigger) colliders
    size_t colliders = 0;  // collider records, on bodies or standalone
    size_t joints = 0;
    size_t simulated = 0;  // collision objects in the simulation
};

}  // namespace fc
