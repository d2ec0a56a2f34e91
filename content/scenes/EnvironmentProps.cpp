/*
 * Builds low-poly scenery out of drawn primitives. A pivot object marks where a prop stands and
 * which way it faces, and the parts hang under it, laid out in metres in the pivot's own frame.
 * AddProp stands a part on its base and AddTurnedProp places one by its centre with any tilt; the
 * larger builders are sequences of calls to these two. DressCover limits the size first, then
 * hands it to the helper for the chosen style. No state is kept between calls: the objects belong
 * to the World, and each builder returns the one it made at the top so the caller can adjust it.
 */
#include "content/scenes/EnvironmentProps.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"

namespace fc {

namespace {

// One palette for every prop, so both environments and the levels read as
// one game: warm clay and sand, olive canvas, weathered wood, grey concrete.
const Vec4 kSandbag{0.70f, 0.62f, 0.44f, 1.0f};
const Vec4 kSandbagDark{0.60f, 0.52f, 0.36f, 1.0f};
const Vec4 kCrate{0.56f, 0.40f, 0.22f, 1.0f};
const Vec4 kCrateBand{0.36f, 0.25f, 0.14f, 1.0f};
const Vec4 kConcrete{0.62f, 0.60f, 0.56f, 1.0f};
const Vec4 kConcreteCap{0.72f, 0.70f, 0.66f, 1.0f};
const Vec4 kWreckBody{0.30f, 0.27f, 0.24f, 1.0f};
const Vec4 kRust{0.48f, 0.26f, 0.14f, 1.0f};
const Vec4 kTyre{0.10f, 0.10f, 0.10f, 1.0f};
const Vec4 kDoorway{0.16f, 0.12f, 0.10f, 1.0f};
const Vec4 kWindow{0.20f, 0.22f, 0.26f, 1.0f};
const Vec4 kTrunk{0.46f, 0.33f, 0.20f, 1.0f};
const Vec4 kFrond{0.30f, 0.52f, 0.20f, 1.0f};
const Vec4 kFrondDark{0.22f, 0.42f, 0.16f, 1.0f};
const Vec4 kPlank{0.42f, 0.30f, 0.20f, 1.0f};
const Vec4 kPlankDark{0.32f, 0.22f, 0.15f, 1.0f};
const Vec4 kSnow{0.86f, 0.89f, 0.94f, 1.0f};
const Vec4 kPine{0.14f, 0.33f, 0.22f, 1.0f};

// Height of each built-in mesh at scale 1, for standing shapes on the ground.
float UnitHeight(PrimitiveShape shape) {
    // AddProp multiplies this by scale.y, so a wrong value here sinks or floats every prop of that
    // shape. A cylinder scaled 0.45 in y is 0.9 m tall, not 0.45.
    switch (shape) {
        case PrimitiveShape::Capsule:
        case PrimitiveShape::Cylinder:
            return 2.0f;
        case PrimitiveShape::Cone:  // base at -0.5, tip at +0.5 like the cube
        case PrimitiveShape::Cube:
        case PrimitiveShape::Sphere:
            return 1.0f;
        // Flat shapes have no height, so AddProp leaves them exactly at the given y.
        case PrimitiveShape::Plane:
        case PrimitiveShape::Quad:
            return 0.0f;
    }
    // Reached only by a value outside the enum; zero then means no lift.
    return 0.0f;
}

Vec4 Shade(Vec4 c, float f) {
    return {c.x * f, c.y * f, c.z * f, c.w};
}

void DressSandbags(World& world, Transform& t, Vec3 size) {
    // Rows of pillow-shaped bags, every other row shifted by half a bag.
    const int rows = std::max(1, static_cast<int>(std::lround(size.y / 0.3f)));
    const float rowHeight = size.y / static_cast<float>(rows);
    const int perRow = std::max(1, static_cast<int>(std::ceil(size.x / 0.6f)));
    const float bag = size.x / static_cast<float>(perRow);
    for (int r = 0; r < rows; ++r) {
        const float shift = (r % 2 == 1) ? 0.5f * bag : 0.0f;
        // A shifted row holds one bag fewer, so it stays inside the ends: with four 0.5 m bags,
        // the odd rows have three at -0.5, 0 and 0.5.
        const int count = perRow - (r % 2 == 1 ? 1 : 0);
        const float y = rowHeight * (static_cast<float>(r) + 0.5f);
        // The lower limit keeps a bag in odd rows when the cover is only one bag long.
        for (int i = 0; i < std::max(count, 1); ++i) {
            const float x = -0.5f * size.x + bag * (static_cast<float>(i) + 0.5f) + shift;
            // The y here is already the middle of the row, so the bag must not be lifted again as
            // AddProp would. Each sphere is larger than its cell, 1.08 along and 1.25 up, so the
            // rounded shapes press into each other and leave fewer holes.
            AddTurnedProp(world, t, "Sandbag", PrimitiveShape::Sphere, {x, y, 0.0f},
                          {bag * 1.08f, rowHeight * 1.25f, size.z * 0.95f},
                          (i + r) % 3 == 0 ? kSandbagDark : kSandbag, {0.0f, 0.0f, 0.0f});
        }
    }
}

// Picks a crate edge between half the height and the full height, as near the depth as that
// allows, then divides the length equally. For 2.4 by 1.1 by 1.1 the edge is 1.1, the count is
// lround(2.18) = 2 and each crate gets 1.2 m.
void DressCrates(World& world, Transform& t, Vec3 size) {
    // Cubes as tall as the cover, side by side; the last one may be narrower.
    const float edge = std::min(size.y, std::max(size.z, 0.5f * size.y));
    const int count = std::max(1, static_cast<int>(std::lround(size.x / edge)));
    const float w = size.x / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float x = -0.5f * size.x + w * (static_cast<float>(i) + 0.5f);
        const Vec4 body = i % 2 == 0 ? kCrate : Shade(kCrate, 0.88f);
        // Drawn at 0.96 of its share, which leaves a thin gap between neighbours.
        AddProp(world, t, "Crate", PrimitiveShape::Cube, {x, 0.0f, 0.0f},
                {w * 0.96f, size.y, size.z}, body);
        // Starts at 0.44 and is 0.12 tall, so it is centred on half the height. The extra width
        // and depth bring it out past the crate's faces; flush faces would flicker.
        AddProp(world, t, "CrateBand", PrimitiveShape::Cube, {x, size.y * 0.44f, 0.0f},
                {w * 0.98f, size.y * 0.12f, size.z * 1.04f}, kCrateBand);
    }
}

// The body reaches 0.92 of the height and the cap runs from 0.9 to 1.0, so the two overlap a
// little and the top ends exactly at size.y, matching the box.
void DressConcreteWall(World& world, Transform& t, Vec3 size) {
    AddProp(world, t, "WallBody", PrimitiveShape::Cube, {0.0f, 0.0f, 0.0f},
            {size.x, size.y * 0.92f, size.z}, kConcrete);
    AddProp(world, t, "WallCap", PrimitiveShape::Cube, {0.0f, size.y * 0.9f, 0.0f},
            {size.x * 1.02f, size.y * 0.1f, size.z * 1.15f}, kConcreteCap);
    // Vertical seams between cast panels.
    const int panels = std::max(1, static_cast<int>(std::lround(size.x / 2.0f)));
    // Starts at 1 and stops before the last panel because seams belong between panels, not at the
    // ends. A 3 m wall rounds to 2 panels and gets one seam at x = 0; a wall of one panel gets
    // none.
    for (int i = 1; i < panels; ++i) {
        const float x =
            -0.5f * size.x + size.x * static_cast<float>(i) / static_cast<float>(panels);
        // Deeper than the body by 1.03 so it shows on both faces, yet shallower than the cap at
        // 1.15.
        AddProp(world, t, "WallSeam", PrimitiveShape::Cube, {x, 0.0f, 0.0f},
                {0.06f, size.y * 0.9f, size.z * 1.03f}, Shade(kConcrete, 0.8f));
    }
}

void DressWreck(World& world, Transform& t, Vec3 size) {
    // A burnt-out car lying along x: hull, crushed cabin, four tyres.
    AddProp(world, t, "WreckHull", PrimitiveShape::Cube, {0.0f, size.y * 0.18f, 0.0f},
            {size.x, size.y * 0.45f, size.z}, kWreckBody);
    AddProp(world, t, "WreckCabin", PrimitiveShape::Cube, {-0.08f * size.x, size.y * 0.62f, 0.0f},
            {size.x * 0.5f, size.y * 0.36f, size.z * 0.86f}, kRust, 4.0f);
    AddProp(world, t, "WreckBonnet", PrimitiveShape::Cube, {0.36f * size.x, size.y * 0.58f, 0.0f},
            {size.x * 0.22f, size.y * 0.1f, size.z * 0.9f}, Shade(kRust, 0.8f), -6.0f);
    const float r = std::min(size.y * 0.36f, size.x * 0.2f);
    // The two tests on i walk the four corners: i < 2 picks the end and i % 2 the side. The other
    // four-corner loops below work the same way.
    for (int i = 0; i < 4; ++i) {
        const float x = (i < 2 ? -0.32f : 0.32f) * size.x;
        const float z = (i % 2 == 0 ? -0.5f : 0.5f) * size.z;
        // Turned 90 degrees about x so the cylinder's axis lies across the car. It is 2 * 0.11 =
        // 0.22 m thick and centred on the hull's side face, so half of that stands outside.
        AddTurnedProp(world, t, "WreckTyre", PrimitiveShape::Cylinder, {x, r * 0.5f, z},
                      {r, 0.11f, r}, kTyre, {90.0f, 0.0f, 0.0f});
    }
}

}  // namespace

// Takes only a yaw because the lift assumes an upright shape: turning about +Y leaves the height
// unchanged, while a tilt would move the base off position.y. Tilted parts go through
// AddTurnedProp.
GameObject& AddProp(World& world, Transform& parent, const std::string& name, PrimitiveShape shape,
                    Vec3 position, Vec3 scale, Vec4 color, float yawDegrees) {
    GameObject& o = world.CreateObject(name, &parent);
    // Raises the centre so the base lands on position.y: a 1.1 m cube goes up by 0.55, a cylinder
    // scaled 0.45 by 0.45.
    position.y += 0.5f * UnitHeight(shape) * scale.y;
    o.transform.SetLocalPosition(position);
    o.transform.SetLocalRotation(AngleAxis(yawDegrees, kUp));
    o.transform.SetLocalScale(scale);
    o.AddComponent<MeshRenderer>(shape, color);
    return o;
}

GameObject& AddTurnedProp(World& world, Transform& parent, const std::string& name,
                          PrimitiveShape shape, Vec3 centre, Vec3 scale, Vec4 color,
                          Vec3 eulerDegrees) {
    GameObject& o = world.CreateObject(name, &parent);
    o.transform.SetLocalPosition(centre);
    o.transform.SetLocalEulerAngles(eulerDegrees);
    o.transform.SetLocalScale(scale);
    o.AddComponent<MeshRenderer>(shape, color);
    return o;
}

// Sets no scale and adds no renderer. A scale here would multiply the size and offset of every
// part placed under it.
GameObject& AddPivot(World& world, Transform& parent, const std::string& name, Vec3 base,
                     float yawDegrees) {
    GameObject& o = world.CreateObject(name, &parent);
    o.transform.SetLocalPosition(base);
    o.transform.SetLocalRotation(AngleAxis(yawDegrees, kUp));
    return o;
}

// The distance out is measured from the chosen side only, which alone puts the point outside the
// play area. With margins 2 and 5, a spot on an x side has x between 38 and 41 from the centre and
// z within 71. Each call draws three numbers, so an added or removed call shifts what later users
// of the same generator get.
Vec3 ScenerySpot(Random& random, float minMargin, float maxMargin) {
    // Pick a side of the play area, then a point along it and a distance out.
    const int side = random.Range(0, 4);
    const float out = random.Range(minMargin, maxMargin);
    if (side < 2) {
        const float x = (side == 0 ? -1.0f : 1.0f) * (kPlayAreaHalfWidth + out);
        // The range runs maxMargin past both ends, so the corner areas are filled too.
        return {x, 0.0f,
                random.Range(-kPlayAreaHalfLength - maxMargin, kPlayAreaHalfLength + maxMargin)};
    }
    const float z = (side == 2 ? -1.0f : 1.0f) * (kPlayAreaHalfLength + out);
    return {random.Range(-kPlayAreaHalfWidth - maxMargin, kPlayAreaHalfWidth + maxMargin), 0.0f, z};
}

GameObject& AddSun(World& world, Transform& parent, float pitch, float yaw, Vec3 color,
                   float intensity, Vec3 ambient) {
    GameObject& o = world.CreateObject("Sun", &parent);
    // Only the rotation matters; a directional light has no place, so the position is left alone.
    o.transform.SetLocalEulerAngles({pitch, yaw, 0.0f});
    DirectionalLight& light = o.AddComponent<DirectionalLight>();
    light.color = color;
    light.intensity = intensity;
    light.ambientColor = ambient;
    light.priority = 1;  // outranks the gameplay scene's plain daylight
    // Finer shadow texels than the default over the part of the view where
    // the fight is; the map stays 1024 texels a side for weak phones.
    light.shadowDistance = 32.0f;
    return o;
}

GameObject& DressCover(World& world, Transform& parent, CoverStyle style, Vec3 base, Vec3 size,
                       float yawDegrees) {
    // The helpers divide by sizes taken from this box: a height of zero would make the crate edge
    // zero and size.x / edge meaningless. Each component is limited on its own, so a thin but long
    // cover keeps its length.
    size = glm::max(size, Vec3(0.05f));
    GameObject& pivot = AddPivot(world, parent, "CoverDressing", base, yawDegrees);
    Transform& t = pivot.transform;
    // There is no default case: a new style needs its own case here, or the caller gets a bare
    // pivot with nothing drawn.
    switch (style) {
        case CoverStyle::Sandbags:
            DressSandbags(world, t, size);
            break;
        case CoverStyle::Crates:
            DressCrates(world, t, size);
            break;
        case CoverStyle::ConcreteWall:
            DressConcreteWall(world, t, size);
            break;
        case CoverStyle::Wreck:
            DressWreck(world, t, size);
            break;
    }
    return pivot;
}

GameObject& AddTownHouse(World& world, Transform& parent, Vec3 base, Vec3 size, float yawDegrees,
                         Vec4 wallColor) {
    GameObject& pivot = AddPivot(world, parent, "TownHouse", base, yawDegrees);
    Transform& t = pivot.transform;
    AddProp(world, t, "HouseWalls", PrimitiveShape::Cube, {0.0f, 0.0f, 0.0f}, size, wallColor);
    // A parapet round the flat roof: a slightly wider, lighter band on top.
    AddProp(world, t, "HouseParapet", PrimitiveShape::Cube, {0.0f, size.y, 0.0f},
            {size.x + 0.2f, 0.45f, size.z + 0.2f}, Shade(wallColor, 1.1f));
    // The parapet is a solid box 0.45 m high, so this slab ends at 0.5 m to show 5 cm above it. It
    // is inset 0.25 m from the wall line, which leaves the lighter band visible as a rim.
    AddProp(world, t, "HouseRoof", PrimitiveShape::Cube, {0.0f, size.y + 0.2f, 0.0f},
            {size.x - 0.5f, 0.3f, size.z - 0.5f}, Shade(wallColor, 0.82f));
    // Door and windows are 0.1 m deep, so at this z they stand 8 cm out of the wall and reach 2 cm
    // into it.
    const float front = -0.5f * size.z - 0.03f;
    AddProp(world, t, "HouseDoor", PrimitiveShape::Cube, {-0.2f * size.x, 0.0f, front},
            {1.2f, std::min(2.2f, size.y * 0.8f), 0.1f}, kDoorway);
    // One window per full 3 m of width, at least one, spread evenly. At 8 m there are two, at x =
    // -2 and 2; the door is at -1.6, so the first is skipped below.
    const int windows = std::max(1, static_cast<int>(size.x / 3.0f));
    for (int i = 0; i < windows; ++i) {
        const float x = -0.5f * size.x + size.x * (static_cast<float>(i) + 0.5f) / windows;
        // Half the door plus half a window is 0.6 + 0.45 = 1.05 m, so 1.2 leaves at least 15 cm
        // between them.
        if (std::fabs(x + 0.2f * size.x) < 1.2f) continue;  // the door is there
        AddProp(world, t, "HouseWindow", PrimitiveShape::Cube, {x, size.y * 0.45f, front},
                {0.9f, 0.9f, 0.1f}, kWindow);
    }
    // Above 5 m the rows cannot touch: at that height the lower windows end at 3.15 m and the
    // upper ones start at 3.6. The door is at most 2.2 m high, so no upper window is skipped.
    if (size.y > 5.0f) {  // an upper floor shows a second row
        for (int i = 0; i < windows; ++i) {
            const float x = -0.5f * size.x + size.x * (static_cast<float>(i) + 0.5f) / windows;
            AddProp(world, t, "HouseWindow", PrimitiveShape::Cube, {x, size.y * 0.72f, front},
                    {0.9f, 0.9f, 0.1f}, kWindow);
        }
    }
    return pivot;
}

GameObject& AddPalm(World& world, Transform& parent, Vec3 base, float height, float yawDegrees) {
    GameObject& pivot = AddPivot(world, parent, "Palm", base, yawDegrees);
    Transform& t = pivot.transform;
    // Two trunk pieces leaning further each: a gentle curve.
    const float half = 0.5f * height;
    AddTurnedProp(world, t, "PalmTrunk", PrimitiveShape::Cylinder, {0.0f, 0.5f * half, 0.15f},
                  {0.38f, 0.5f * half, 0.38f}, kTrunk, {6.0f, 0.0f, 0.0f});
    AddTurnedProp(world, t, "PalmTrunk", PrimitiveShape::Cylinder, {0.0f, 1.45f * half, 0.75f},
                  {0.3f, 0.5f * half, 0.3f}, Shade(kTrunk, 1.1f), {16.0f, 0.0f, 0.0f});
    // The z offsets are fixed metres, not fractions of the height, so the crown stays over the
    // trunk's leaning end only while they and the two tilt angles are changed together.
    const Vec3 crown{0.0f, height * 0.98f, 1.05f};
    for (int i = 0; i < 6; ++i) {
        const float around = 60.0f * static_cast<float>(i);
        // A frond is 3 m long, so a centre 1.4 m out brings its inner end back to the crown. The
        // 22 degree pitch lowers the outer end.
        const Vec3 out = AngleAxis(around, kUp) * Vec3(0.0f, 0.0f, 1.4f);
        AddTurnedProp(world, t, "PalmFrond", PrimitiveShape::Cube,
                      crown + out - Vec3(0.0f, 0.35f, 0.0f), {0.55f, 0.08f, 3.0f},
                      i % 2 == 0 ? kFrond : kFrondDark, {22.0f, around, 0.0f});
    }
    return pivot;
}

GameObject& AddRock(World& world, Transform& parent, Vec3 base, float size, float yawDegrees,
                    Vec4 color) {
    GameObject& pivot = AddPivot(world, parent, "Rock", base, yawDegrees);
    Transform& t = pivot.transform;
    // A tilted cube half sunk in the ground with a smaller one leaning on it:
    // hard facets read as rock in a flat-shaded style.
    AddTurnedProp(world, t, "RockBody", PrimitiveShape::Cube, {0.0f, 0.15f * size, 0.0f},
                  {size, 0.7f * size, 0.8f * size}, color, {12.0f, 0.0f, 18.0f});
    AddTurnedProp(world, t, "RockChip", PrimitiveShape::Cube,
                  {0.55f * size, 0.1f * size, 0.3f * size}, Vec3(0.45f * size), Shade(color, 0.88f),
                  {30.0f, 40.0f, 25.0f});
    return pivot;
}

GameObject& AddSnowHut(World& world, Transform& parent, Vec3 base, Vec3 size, float yawDegrees) {
    GameObject& pivot = AddPivot(world, parent, "SnowHut", base, yawDegrees);
    Transform& t = pivot.transform;
    AddProp(world, t, "HutWalls", PrimitiveShape::Cube, {0.0f, 0.0f, 0.0f}, size, kPlank);
    // Corner posts in darker wood.
    for (int i = 0; i < 4; ++i) {
        const float x = (i < 2 ? -0.5f : 0.5f) * size.x;
        const float z = (i % 2 == 0 ? -0.5f : 0.5f) * size.z;
        AddProp(world, t, "HutPost", PrimitiveShape::Cube, {x, 0.0f, z}, {0.3f, size.y, 0.3f},
                kPlankDark);
    }
    // A pitched roof at 45 degrees: a gable of planks (a cube turned about the
    // ridge, its lower half exactly inside the walls) under two snowy slabs
    // that reach past the walls as eaves.
    const float gable = size.z / std::sqrt(2.0f);
    AddTurnedProp(world, t, "HutGable", PrimitiveShape::Cube, {0.0f, size.y, 0.0f},
                  {size.x - 0.05f, gable, gable}, kPlankDark, {45.0f, 0.0f, 0.0f});
    const float run = 0.5f * size.z + 0.4f;  // ridge to eave, across
    for (float side : {-1.0f, 1.0f}) {
        // At 45 degrees the slab drops as far as it runs out, so its middle is half a run below
        // the ridge. With size.z = 6 the run is 3.4, the middle lies 1.4 m above the walls and the
        // eave ends 0.3 m below their top.
        const Vec3 centre{0.0f, size.y + 0.5f * size.z - 0.5f * run + 0.1f, side * 0.5f * run};
        AddTurnedProp(world, t, "HutRoof", PrimitiveShape::Cube, centre,
                      {size.x + 0.6f, 0.16f, run * std::sqrt(2.0f)}, kSnow,
                      {side * 45.0f, 0.0f, 0.0f});
    }
    AddProp(world, t, "HutDoor", PrimitiveShape::Cube, {0.0f, 0.0f, -0.5f * size.z - 0.04f},
            {1.1f, std::min(2.0f, size.y * 0.85f), 0.1f}, kDoorway);
    AddProp(world, t, "HutWindow", PrimitiveShape::Cube,
            {0.3f * size.x, size.y * 0.45f, -0.5f * size.z - 0.04f}, {0.8f, 0.7f, 0.1f},
            {0.95f, 0.80f, 0.45f, 1.0f});
    return pivot;
}

GameObject& AddPine(World& world, Transform& parent, Vec3 base, float height, bool snowy) {
    GameObject& pivot = AddPivot(world, parent, "Pine", base, 0.0f);
    Transform& t = pivot.transform;
    AddProp(world, t, "PineTrunk", PrimitiveShape::Cylinder, {0.0f, 0.0f, 0.0f},
            {0.35f, height * 0.1f, 0.35f}, kTrunk);
    // Each tier starts 0.24 of the height above the last but is 0.4 tall, so the cones overlap. A
    // 10 m pine has bases at 1.5, 3.9 and 6.3 m with widths of 5.5, 4.2 and 2.9 m; its 2 m trunk
    // ends inside the lowest.
    for (int tier = 0; tier < 3; ++tier) {
        const float f = static_cast<float>(tier);
        const float width = height * (0.55f - 0.13f * f);
        const Vec3 at{0.0f, height * (0.15f + 0.24f * f), 0.0f};
        AddProp(world, t, "PineTier", PrimitiveShape::Cone, at, {width, height * 0.4f, width},
                Shade(kPine, 1.0f + 0.08f * f));
        if (snowy) {
            AddProp(world, t, "PineSnow", PrimitiveShape::Cone,
                    at + Vec3(0.0f, height * 0.22f, 0.0f),
                    {width * 0.45f, height * 0.18f, width * 0.45f}, kSnow);
        }
    }
    return pivot;
}

GameObject& AddFence(World& world, Transform& parent, Vec3 base, float length, float yawDegrees) {
    GameObject& pivot = AddPivot(world, parent, "Fence", base, yawDegrees);
    Transform& t = pivot.transform;
    // At least two posts, since the spacing divides by posts - 1. A 6 m fence gets int(2.4) + 1 =
    // 3 posts, at -3, 0 and 3.
    const int posts = std::max(2, static_cast<int>(length / 2.5f) + 1);
    for (int i = 0; i < posts; ++i) {
        const float x =
            -0.5f * length + length * static_cast<float>(i) / static_cast<float>(posts - 1);
        AddProp(world, t, "FencePost", PrimitiveShape::Cube, {x, 0.0f, 0.0f}, {0.16f, 1.4f, 0.16f},
                kPlankDark);
    }
    for (float y : {0.5f, 1.05f}) {
        AddProp(world, t, "FenceRail", PrimitiveShape::Cube, {0.0f, y, 0.0f},
                {length, 0.12f, 0.06f}, kPlank);
    }
    return pivot;
}

// Stacks upward from the platform: floor to 0.25 m, rail to 1.25, posts from 1.2 to 2.4, then a
// roof 1.4 m high. A tower of height 6 therefore tops out at 9.8 m.
GameObject& AddWatchTower(World& world, Transform& parent, Vec3 base, float height,
                          float yawDegrees) {
    GameObject& pivot = AddPivot(world, parent, "WatchTower", base, yawDegrees);
    Transform& t = pivot.transform;
    for (int i = 0; i < 4; ++i) {
        const float x = i < 2 ? -1.4f : 1.4f;
        const float z = i % 2 == 0 ? -1.4f : 1.4f;
        AddProp(world, t, "TowerLeg", PrimitiveShape::Cube, {x, 0.0f, z}, {0.25f, height, 0.25f},
                kPlankDark);
    }
    AddProp(world, t, "TowerFloor", PrimitiveShape::Cube, {0.0f, height, 0.0f}, {3.4f, 0.25f, 3.4f},
            kPlank);
    // A solid box, not four panels, so the platform has no open space inside.
    AddProp(world, t, "TowerRail", PrimitiveShape::Cube, {0.0f, height + 0.25f, 0.0f},
            {3.4f, 1.0f, 3.4f}, Shade(kPlank, 0.9f));
    AddProp(world, t, "TowerRoof", PrimitiveShape::Cone, {0.0f, height + 2.4f, 0.0f},
            {4.6f, 1.4f, 4.6f}, kPlankDark);
    for (int i = 0; i < 4; ++i) {  // roof posts
        const float x = i < 2 ? -1.5f : 1.5f;
        const float z = i % 2 == 0 ? -1.5f : 1.5f;
        AddProp(world, t, "TowerPost", PrimitiveShape::Cube, {x, height + 1.2f, z},
                {0.15f, 1.2f, 0.15f}, kPlankDark);
    }
    return pivot;
}

}  // namespace fc
