#pragma once
// Builds the Bullet shape of a collider record for a given object scale
// (engine-internal).

#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"

class btCollisionShape;

namespace fc {

struct ColliderRecord;

// Sets record.shape (null for a mesh without triangles) for `shape` at `scale`.
void BuildShape(ColliderRecord& record, const ColliderShape& shape, Vec3 scale);

// A shape for `shape` at `scale` that leaves record.shape alone: made into
// `owned`, or a mesh's own tree at scale 1; null for a mesh without
// triangles. A mesh's triangles and tree are kept in `record` whatever the
// scale (copied in when its version changed).
btCollisionShape* MakeShape(ColliderRecord& record, const ColliderShape& shape, Vec3 scale,
                            std::unique_ptr<btCollisionShape>& owned);

}  // namespace fc
