#pragma once
// Shared pieces of the environment scenes and the levels' dressing: drawn
// primitives without colliders, the ring of ground around the levels' play
// area where scenery may stand, and builders of the game's low-poly props
// (cover, buildings, trees). Nothing made here collides or feeds
// navigation: a level that wants a prop to stop bullets or feet puts its own
// collider box where the prop stands.
//
// Conventions of every builder: `base` is the point on the ground under the
// prop's centre, `yawDegrees` turns it about +Y, sizes are metres.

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

// A drawn primitive centred on `centre` (not lifted), turned by Euler
// angles in degrees (x pitch, y yaw, z roll): roofs, lying logs, wheels.
GameObject& AddTurnedProp(World& world, Transform& parent, const std::string& name,
                          PrimitiveShape shape, Vec3 centre, Vec3 scale, Vec4 color,
                          Vec3 eulerDegrees);

// An empty object at `base` turned by `yawDegrees`: the frame the parts of
// one prop are laid out in.
GameObject& AddPivot(World& world, Transform& parent, const std::string& name, Vec3 base,
                     float yawDegrees);

// A ground point outside the play area, between `minMargin` and `maxMargin`
// metres beyond its edge, drawn from `random`.
Vec3 ScenerySpot(Random& random, float minMargin, float maxMargin);

// The sun of an environment: a directional light turned to `pitch` degrees
// below the horizon and `yaw` degrees about +Y, with priority 1 so it, not
// the gameplay scene's plain daylight, lights the mission.
GameObject& AddSun(World& world, Transform& parent, float pitch, float yaw, Vec3 color,
                   float intensity, Vec3 ambient);

// How a cover box is dressed.
enum class CoverStyle : uint8_t { Sandbags, Crates, ConcreteWall, Wreck };

// Dresses the box `size` (full edges; x along the cover, y up, z across)
// standing on `base` in the style's primitives, filling about the same
// volume so a collider of that box matches what is seen. [Limit: each size
// edge > 0; smaller edges are taken as 5 cm]
GameObject& DressCover(World& world, Transform& parent, CoverStyle style, Vec3 base, Vec3 size,
                       float yawDegrees);

// A flat-roofed clay house of `size` (x width, y wall height, z depth) with a
// parapet, a dark doorway on its -Z face and windows.
GameObject& AddTownHouse(World& world, Transform& parent, Vec3 base, Vec3 size, float yawDegrees,
                         Vec4 wallColor);
// A palm: a leaning trunk of `height` metres and a crown of fronds.
GameObject& AddPalm(World& world, Transform& parent, Vec3 base, float height, float yawDegrees);
// A rough rock about `size` metres across.
GameObject& AddRock(World& world, Transform& parent, Vec3 base, float size, float yawDegrees,
                    Vec4 color);
// A wooden hut of `size` with a snow-covered pitched roof and a door on its -Z face.
GameObject& AddSnowHut(World& world, Transform& parent, Vec3 base, Vec3 size, float yawDegrees);
// A pine of `height` metres in three tiers with snow on them when `snowy`.
GameObject& AddPine(World& world, Transform& parent, Vec3 base, float height, bool snowy);
// A post-and-rail fence of `length` metres along x.
GameObject& AddFence(World& world, Transform& parent, Vec3 base, float length, float yawDegrees);
// A watch tower on four legs, `height` metres to its platform.
GameObject& AddWatchTower(World& world, Transform& parent, Vec3 base, float height,
                          float yawDegrees);

}  // namespace fc
