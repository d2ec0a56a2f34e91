#include "game/kit/RigMeshes.h"

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace fc {

GameObject& AddRigPrimitive(GameObject& parent, PrimitiveShape shape, Vec3 local, Vec3 scale,
                            Vec4 color) {
    GameObject& part = parent.GetWorld().CreateObject(parent.name + "Mesh", &parent.transform);
    part.transform.SetLocalPosition(local);
    part.transform.SetLocalScale(scale);
    part.AddComponent<MeshRenderer>(shape, color);
    return part;
}

GameObject* FindRigBone(GameObject& root, const HumanRig& rig, HumanBone bone) {
    const std::string& name = rig.NameOf(bone);
    std::vector<Transform*> stack{&root.transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t != &root.transform && t->Owner().name == name) return &t->Owner();
        for (Transform* c : t->Children()) stack.push_back(c);
    }
    return nullptr;
}

void AddRigMeshes(GameObject& root, const HumanRig& rig, const RigColors& colors) {
    struct Part {
        HumanBone bone;
        PrimitiveShape shape;
        Vec3 local, scale;
        Vec4 color;
    };
    const Part parts[] = {
        {HumanBone::Hips, PrimitiveShape::Cube, {0.0f, 0.0f, 0.0f}, {0.34f, 0.18f, 0.22f}, colors.uniform},
        {HumanBone::Spine, PrimitiveShape::Cube, {0.0f, 0.12f, 0.0f}, {0.32f, 0.24f, 0.2f}, colors.uniform},
        {HumanBone::Chest, PrimitiveShape::Cube, {0.0f, 0.1f, 0.0f}, {0.42f, 0.3f, 0.26f}, colors.gear},
        {HumanBone::Head, PrimitiveShape::Sphere, {0.0f, 0.12f, 0.0f}, {0.24f, 0.26f, 0.24f}, colors.skin},
        {HumanBone::ArmL, PrimitiveShape::Capsule, {0.0f, -0.28f, 0.0f}, {0.1f, 0.28f, 0.1f}, colors.uniform},
        {HumanBone::ArmR, PrimitiveShape::Capsule, {0.0f, -0.28f, 0.0f}, {0.1f, 0.28f, 0.1f}, colors.uniform},
        {HumanBone::LegL, PrimitiveShape::Capsule, {0.0f, -0.45f, 0.0f}, {0.14f, 0.45f, 0.14f}, colors.uniform},
        {HumanBone::LegR, PrimitiveShape::Capsule, {0.0f, -0.45f, 0.0f}, {0.14f, 0.45f, 0.14f}, colors.uniform},
    };
    for (const Part& p : parts) {
        if (GameObject* bone = FindRigBone(root, rig, p.bone)) {
            AddRigPrimitive(*bone, p.shape, p.local, p.scale, p.color);
        }
    }
}

}  // namespace fc
