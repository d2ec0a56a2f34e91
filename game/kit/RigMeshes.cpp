/*
 * Dresses an already built humanoid rig by hanging coloured primitives on its bones. AddRigMeshes
 * goes through a table of body parts, looks up the bone of a part by name with FindRigBone and
 * attaches the shape with AddRigPrimitive; the headgear comes afterwards because its shapes depend
 * on the helmet flag. The bones must exist before the call. Nothing is remembered between calls,
 * so dressing the same rig twice hangs a second set of shapes over the first.
 */
#include "game/kit/RigMeshes.h"

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace fc {

GameObject& AddRigPrimitive(GameObject& parent, PrimitiveShape shape, Vec3 local, Vec3 scale,
                            Vec4 color) {
    // Parts of one bone share one name: both boxes on the hips are called the bone's name plus
    // "Mesh", so a name alone cannot tell them apart.
    GameObject& part = parent.GetWorld().CreateObject(parent.name + "Mesh", &parent.transform);
    part.transform.SetLocalPosition(local);
    part.transform.SetLocalScale(scale);
    part.AddComponent<MeshRenderer>(shape, color);
    return part;
}

GameObject* FindRigBone(GameObject& root, const HumanRig& rig, HumanBone bone) {
    const std::string& name = rig.NameOf(bone);
    // An explicit stack replaces recursion. The child pushed last is visited first, so if two
    // branches held the same name, the later sibling's branch would win.
    std::vector<Transform*> stack{&root.transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // The root is passed over even when its own name matches, so the result lies strictly
        // below it.
        if (t != &root.transform && t->Owner().name == name) return &t->Owner();
        for (Transform* c : t->Children()) stack.push_back(c);
    }
    return nullptr;
}

RigColors PlayerFactionColors() {
    return RigColors{};
}

RigColors EnemyFactionColors() {
    // Starts from the player's colours and replaces all six fields. A field added to RigColors
    // would keep the player's value here until it is set too.
    RigColors c;
    c.uniform = {0.58f, 0.50f, 0.36f, 1.0f};
    c.gear = {0.24f, 0.22f, 0.19f, 1.0f};
    c.skin = {0.66f, 0.50f, 0.38f, 1.0f};
    c.headgear = {0.52f, 0.13f, 0.11f, 1.0f};
    c.boots = {0.12f, 0.11f, 0.10f, 1.0f};
    c.helmet = false;
    return c;
}

void AddRigMeshes(GameObject& root, const HumanRig& rig, const RigColors& colors) {
    struct Part {
        HumanBone bone;
        PrimitiveShape shape;
        Vec3 local, scale;
        Vec4 color;
    };
    // The gear colour at 70 % brightness with full opacity: the player's gear red of 0.46 becomes
    // about 0.32, so belt, pouches and pack stand out from the vest.
    const Vec4 belt{colors.gear.x * 0.7f, colors.gear.y * 0.7f, colors.gear.z * 0.7f, 1.0f};
    const Part parts[] = {
        {HumanBone::Hips,
         PrimitiveShape::Cube,
         {0.0f, 0.0f, 0.0f},
         {0.34f, 0.18f, 0.22f},
         colors.uniform},
        {HumanBone::Hips, PrimitiveShape::Cube, {0.0f, 0.08f, 0.0f}, {0.36f, 0.05f, 0.24f}, belt},
        {HumanBone::Spine,
         PrimitiveShape::Cube,
         {0.0f, 0.12f, 0.0f},
         {0.32f, 0.24f, 0.2f},
         colors.uniform},
        {HumanBone::Chest,
         PrimitiveShape::Cube,
         {0.0f, 0.1f, 0.0f},
         {0.42f, 0.3f, 0.26f},
         colors.gear},
        // Pouches on the vest's front and a pack on its back.
        {HumanBone::Chest,
         PrimitiveShape::Cube,
         {-0.1f, 0.02f, 0.14f},
         {0.12f, 0.12f, 0.06f},
         belt},
        {HumanBone::Chest, PrimitiveShape::Cube, {0.1f, 0.02f, 0.14f}, {0.12f, 0.12f, 0.06f}, belt},
        {HumanBone::Chest, PrimitiveShape::Cube, {0.0f, 0.08f, -0.17f}, {0.3f, 0.3f, 0.1f}, belt},
        {HumanBone::Head,
         PrimitiveShape::Sphere,
         {0.0f, 0.12f, 0.0f},
         {0.24f, 0.26f, 0.24f},
         colors.skin},
        {HumanBone::ArmL,
         PrimitiveShape::Capsule,
         {0.0f, -0.28f, 0.0f},
         {0.1f, 0.28f, 0.1f},
         colors.uniform},
        {HumanBone::ArmR,
         PrimitiveShape::Capsule,
         {0.0f, -0.28f, 0.0f},
         {0.1f, 0.28f, 0.1f},
         colors.uniform},
        {HumanBone::ArmL, PrimitiveShape::Sphere, {0.0f, -0.58f, 0.0f}, Vec3(0.1f), colors.skin},
        {HumanBone::ArmR, PrimitiveShape::Sphere, {0.0f, -0.58f, 0.0f}, Vec3(0.1f), colors.skin},
        {HumanBone::LegL,
         PrimitiveShape::Capsule,
         {0.0f, -0.45f, 0.0f},
         {0.14f, 0.45f, 0.14f},
         colors.uniform},
        {HumanBone::LegR,
         PrimitiveShape::Capsule,
         {0.0f, -0.45f, 0.0f},
         {0.14f, 0.45f, 0.14f},
         colors.uniform},
        {HumanBone::LegL,
         PrimitiveShape::Cube,
         {0.0f, -0.86f, 0.04f},
         {0.15f, 0.12f, 0.26f},
         colors.boots},
        {HumanBone::LegR,
         PrimitiveShape::Cube,
         {0.0f, -0.86f, 0.04f},
         {0.15f, 0.12f, 0.26f},
         colors.boots},
    };
    for (const Part& p : parts) {
        // A bone the rig lacks just drops its parts, with no error. The lookup runs afresh for a
        // row, so two rows on one bone search twice.
        if (GameObject* bone = FindRigBone(root, rig, p.bone)) {
            AddRigPrimitive(*bone, p.shape, p.local, p.scale, p.color);
        }
    }
    GameObject* head = FindRigBone(root, rig, HumanBone::Head);
    if (head == nullptr) return;
    if (colors.helmet) {
        AddRigPrimitive(*head, PrimitiveShape::Sphere, {0.0f, 0.19f, -0.01f}, {0.29f, 0.2f, 0.31f},
                        colors.headgear);
        return;
    }
    // A cap with its brim forward and a scarf over the lower face.
    AddRigPrimitive(*head, PrimitiveShape::Cylinder, {0.0f, 0.22f, 0.0f}, {0.25f, 0.05f, 0.25f},
                    colors.headgear);
    AddRigPrimitive(*head, PrimitiveShape::Cube, {0.0f, 0.19f, 0.13f}, {0.2f, 0.02f, 0.1f},
                    colors.headgear);
    // Slightly wider than the head sphere (0.25 against 0.24) and set 0.02 forward, so the scarf
    // shows outside the skin. It takes the gear colour, not the cap's.
    AddRigPrimitive(*head, PrimitiveShape::Sphere, {0.0f, 0.06f, 0.02f}, {0.25f, 0.12f, 0.25f},
                    colors.gear);
}

}  // namespace fc
