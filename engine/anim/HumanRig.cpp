/*
 * Creates the rig's bone objects, parents before children, under the names in boneNames, so an
 * Animator holding the same rig can find them.
 */
#include "engine/anim/HumanRig.h"

#include "engine/core/World.h"

namespace fc {

void HumanRig::CreateBones(World& world, GameObject& root) const {
    auto make = [&](HumanBone bone, GameObject& parent, Vec3 local) -> GameObject& {
        GameObject& o = world.CreateObject(NameOf(bone), &parent.transform);
        o.transform.SetLocalPosition(local);
        return o;
    };
    // Positions are relative to the parent and add up: the head is at 1.0 + 0.15 + 0.25 + 0.22 =
    // 1.62 m, above the root.
    GameObject& hips = make(HumanBone::Hips, root, {0.0f, 1.0f, 0.0f});
    GameObject& spine = make(HumanBone::Spine, hips, {0.0f, 0.15f, 0.0f});
    GameObject& chest = make(HumanBone::Chest, spine, {0.0f, 0.25f, 0.0f});
    make(HumanBone::Head, chest, {0.0f, 0.22f, 0.0f});
    make(HumanBone::ArmL, chest, {-0.22f, 0.18f, 0.0f});
    make(HumanBone::ArmR, chest, {0.22f, 0.18f, 0.0f});
    make(HumanBone::LegL, hips, {-0.1f, -0.05f, 0.0f});
    make(HumanBone::LegR, hips, {0.1f, -0.05f, 0.0f});
}

}  // namespace fc
