#pragma once
// Shared pieces of the environment scenes: drawn primitives without
// colliders, and the ring of ground around the levels' play area where
// scenery may stand. Environment scenes hold scenery only (light and
// props); nothing in them is walked on or collided with.

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/PrimitiveShape.h"

namespace fc {

class GameObject;
class Transform;
class World;

// Half extents of the area the levels play in (ground, cover, enemies);
// scenery keeps outside it. [metres]
inline constexpr float kPlayAreaHalfWidth = 36.0f;   // x
inline constexpr float kPlayAreaHalfLength = 66.0f;  // z

// A drawn primitive at `position` (its base at position.y for the shapes
// centred on their origin: the shape is lifted by half its scaled height).
GameObject& AddProp(World& world, Transform& parent, const std::string& name, PrimitiveShape shape,
                    Vec3 position, Vec3 scale, Vec4 color, float yawDegrees = 0.0f);

// A ground point outside the play area, between `minMargin` and `maxMargin`
// metres beyond its edge, drawn from `random`.
Vec3 ScenerySpot(Random& random, float minMargin, float maxMargin);

// The sun of an environment: a directional light turned to `pitch` degrees
// below the horizon and `yaw` degrees about +Y.
GameObject& AddSun(World& world, Transform& parent, float pitch, float yaw, Vec3 color,
                   float intensity, Vec3 ambient);

}  // namespace fc
