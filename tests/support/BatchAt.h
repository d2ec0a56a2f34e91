#pragma once
// Finds which batch of a built frame draws the instance standing at a
// point: for tests that check how the builder sorted a mesh.

#include <glm/geometric.hpp>

#include "engine/render/RenderFrame.h"

namespace fc::test {

// The visible batch holding an instance whose position lies within 0.1 mm
// of `at`; nullptr when none is drawn there.
inline const MeshBatch* BatchAt(const RenderFrame& f, Vec3 at) {
    for (const MeshBatch& b : f.batches) {
        for (uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
            if (glm::length(Vec3(f.instances[i].model[3]) - at) < 1e-4f) return &b;
        }
    }
    return nullptr;
}

}  // namespace fc::test
