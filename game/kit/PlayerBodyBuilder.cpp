#include "game/kit/PlayerBodyBuilder.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanRig.h"
#include "engine/anim/PoseDriver.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/kit/KitPlayerBody.h"

namespace fc {

namespace {

const Vec4 kUniform{0.30f, 0.36f, 0.24f, 1.0f};  // olive fatigues
const Vec4 kSkin{0.80f, 0.62f, 0.48f, 1.0f};
const Vec4 kGear{0.18f, 0.18f, 0.16f, 1.0f};

// A primitive hanging from a bone: its own child so the bone keeps a unit scale.
void AddPart(World& world, GameObject& bone, PrimitiveShape shape, Vec3 local, Vec3 scale, Vec4 color) {
    GameObject& part = world.CreateObject(bone.name + "Mesh", &bone.transform);
    part.transform.SetLocalPosition(local);
    part.transform.SetLocalScale(scale);
    part.AddComponent<MeshRenderer>(shape, color);
}

GameObject* Bone(GameObject& body, const HumanRig& rig, HumanBone bone) {
    // The bones were just made below `body`; find by name depth-first.
    const std::string& name = rig.NameOf(bone);
    std::vector<Transform*> stack{&body.transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->Owner().name == name && t != &body.transform) return &t->Owner();
        for (Transform* c : t->Children()) stack.push_back(c);
    }
    return nullptr;
}

void AddMeshes(World& world, GameObject& body, const HumanRig& rig) {
    struct Part {
        HumanBone bone;
        PrimitiveShape shape;
        Vec3 local, scale;
        Vec4 color;
    };
    const Part parts[] = {
        {HumanBone::Hips, PrimitiveShape::Cube, {0.0f, 0.0f, 0.0f}, {0.34f, 0.18f, 0.22f}, kUniform},
        {HumanBone::Spine, PrimitiveShape::Cube, {0.0f, 0.12f, 0.0f}, {0.32f, 0.24f, 0.2f}, kUniform},
        {HumanBone::Chest, PrimitiveShape::Cube, {0.0f, 0.1f, 0.0f}, {0.42f, 0.3f, 0.26f}, kGear},
        {HumanBone::Head, PrimitiveShape::Sphere, {0.0f, 0.12f, 0.0f}, {0.24f, 0.26f, 0.24f}, kSkin},
        {HumanBone::ArmL, PrimitiveShape::Capsule, {0.0f, -0.28f, 0.0f}, {0.1f, 0.28f, 0.1f}, kUniform},
        {HumanBone::ArmR, PrimitiveShape::Capsule, {0.0f, -0.28f, 0.0f}, {0.1f, 0.28f, 0.1f}, kUniform},
        {HumanBone::LegL, PrimitiveShape::Capsule, {0.0f, -0.45f, 0.0f}, {0.14f, 0.45f, 0.14f}, kUniform},
        {HumanBone::LegR, PrimitiveShape::Capsule, {0.0f, -0.45f, 0.0f}, {0.14f, 0.45f, 0.14f}, kUniform},
    };
    for (const Part& p : parts) {
        if (GameObject* bone = Bone(body, rig, p.bone)) AddPart(world, *bone, p.shape, p.local, p.scale, p.color);
    }
}

void DeclareParameters(Animator& a) {
    for (const char* b : {"Run", "Cover", "KS", "Shoot", "Reload"}) a.AddBool(b);
    for (const char* t : {"Jump", "LeftRight", "Victory", "Hit"}) a.AddTrigger(t);
    a.AddInt("MoveState");
    a.AddLayer("Upper Body");
    a.AddLayer("Fall");
    a.AddLayer("Movement");
}

}  // namespace

GameObject& BuildPlayerBody(GameObject& root) {
    World& world = root.GetWorld();
    GameObject& body = world.CreateObject("Body", &root.transform);
    HumanRig rig;
    rig.CreateBones(world, body);
    AddMeshes(world, body, rig);
    // The animator comes after the bones so its creation step finds them.
    Animator& animator = body.AddComponent<Animator>();
    animator.rig = rig;
    DeclareParameters(animator);
    body.AddComponent<PoseDriver>();
    KitPlayerBody& kit = body.AddComponent<KitPlayerBody>();
    kit.animator = animator;
    return body;
}

}  // namespace fc
