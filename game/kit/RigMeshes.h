#pragma once
// Dresses a humanoid rig (HumanRig bones already made under `root`) in
// primitives: boxes for hips, spine and chest, a sphere head, capsule limbs.
// Shared by the player's body and the enemy soldier so both read as the same
// kind of figure in their own colours.

#include "engine/anim/HumanRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/PrimitiveShape.h"

namespace fc {

struct RigColors {
    Vec4 uniform{0.3f, 0.38f, 0.25f, 1.0f};  // hips, spine, limbs
    Vec4 gear{0.2f, 0.2f, 0.18f, 1.0f};      // chest
    Vec4 skin{0.72f, 0.55f, 0.42f, 1.0f};    // head
};

// A primitive hanging from `parent` as a child of its own, so the parent (a
// bone) keeps a unit scale. Returns the new child.
GameObject& AddRigPrimitive(GameObject& parent, PrimitiveShape shape, Vec3 local, Vec3 scale,
                            Vec4 color);

// The bone of `root`'s rig named after `bone`, searched depth-first below
// `root`, or nullptr.
GameObject* FindRigBone(GameObject& root, const HumanRig& rig, HumanBone bone);

void AddRigMeshes(GameObject& root, const HumanRig& rig, const RigColors& colors);

}  // namespace fc
