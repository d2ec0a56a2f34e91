#pragma once
// Dresses a humanoid rig (HumanRig bones already made under `root`) in
// primitives: boxes for hips, spine and chest with vest pouches, a sphere
// head under a helmet or cap, capsule limbs, hands and boots.
// Shared by the player's body and the enemy soldier so both read as the same
// kind of figure in their own colours.

#include "engine/anim/HumanRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/PrimitiveShape.h"

namespace fc {

// The colours of one faction's uniform. The default is the player's side.
struct RigColors {
    Vec4 uniform{0.28f, 0.36f, 0.22f, 1.0f};   // hips, spine, limbs
    Vec4 gear{0.46f, 0.41f, 0.28f, 1.0f};      // chest vest and pouches
    Vec4 skin{0.78f, 0.60f, 0.46f, 1.0f};      // head and hands
    Vec4 headgear{0.22f, 0.29f, 0.18f, 1.0f};  // helmet or cap
    Vec4 boots{0.16f, 0.13f, 0.10f, 1.0f};
    bool helmet = true;  // a round helmet; false: a flat cap with a brim
};

// The player's side: olive fatigues, a tan vest and an olive helmet.
RigColors PlayerFactionColors();
// The enemy's side: khaki fatigues, a dark vest, a maroon cap and a face scarf.
RigColors EnemyFactionColors();

// A primitive hanging from `parent` as a child of its own, so the parent (a
// bone) keeps a unit scale. Returns the new child.
GameObject& AddRigPrimitive(GameObject& parent, PrimitiveShape shape, Vec3 local, Vec3 scale,
                            Vec4 color);

// The bone of `root`'s rig named after `bone`, searched depth-first below
// `root`, or nullptr.
GameObject* FindRigBone(GameObject& root, const HumanRig& rig, HumanBone bone);

void AddRigMeshes(GameObject& root, const HumanRig& rig, const RigColors& colors);

}  // namespace fc
