#pragma once
// Builds the Bullet shape of a collider record for a given object scale
// (engine-internal).

#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"

namespace fc {

struct ColliderRecord;

// Sets record.shape (null for a mesh without triangles) for `shape` at `scale`.
void BuildShape(ColliderRecord& record, const ColliderShape& shape, Vec3 scale);

}  // namespace fc
