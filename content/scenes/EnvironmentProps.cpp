#include "content/scenes/EnvironmentProps.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"

namespace fc {

namespace {
// Height of each built-in mesh at scale 1, for standing shapes on the ground.
float UnitHeight(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Capsule:
        case PrimitiveShape::Cylinder:
            return 2.0f;
        case PrimitiveShape::Cone:  // base at -0.5, tip at +0.5 like the cube
        case PrimitiveShape::Cube:
        case PrimitiveShape::Sphere:
            return 1.0f;
        case PrimitiveShape::Plane:
        case PrimitiveShape::Quad:
            return 0.0f;
    }
    return 0.0f;
}
}  // namespace

GameObject& AddProp(World& world, Transform& parent, const std::string& name, PrimitiveShape shape,
                    Vec3 position, Vec3 scale, Vec4 color, float yawDegrees) {
    GameObject& o = world.CreateObject(name, &parent);
    position.y += 0.5f * UnitHeight(shape) * scale.y;
    o.transform.SetLocalPosition(position);
    o.transform.SetLocalRotation(AngleAxis(yawDegrees, kUp));
    o.transform.SetLocalScale(scale);
    o.AddComponent<MeshRenderer>(shape, color);
    return o;
}

Vec3 ScenerySpot(Random& random, float minMargin, float maxMargin) {
    // Pick a side of the play area, then a point along it and a distance out.
    const int side = random.Range(0, 4);
    const float out = random.Range(minMargin, maxMargin);
    if (side < 2) {
        const float x = (side == 0 ? -1.0f : 1.0f) * (kPlayAreaHalfWidth + out);
        return {x, 0.0f,
                random.Range(-kPlayAreaHalfLength - maxMargin, kPlayAreaHalfLength + maxMargin)};
    }
    const float z = (side == 2 ? -1.0f : 1.0f) * (kPlayAreaHalfLength + out);
    return {random.Range(-kPlayAreaHalfWidth - maxMargin, kPlayAreaHalfWidth + maxMargin), 0.0f, z};
}

GameObject& AddSun(World& world, Transform& parent, float pitch, float yaw, Vec3 color,
                   float intensity, Vec3 ambient) {
    GameObject& o = world.CreateObject("Sun", &parent);
    o.transform.SetLocalEulerAngles({pitch, yaw, 0.0f});
    DirectionalLight& light = o.AddComponent<DirectionalLight>();
    light.color = color;
    light.intensity = intensity;
    light.ambientColor = ambient;
    return o;
}

}  // namespace fc
