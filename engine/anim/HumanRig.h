#pragma once
// A humanoid rig made of primitives: named child objects below the
// character's root whose local rotations the PoseDriver turns. Each bone's
// pivot is its joint (a leg pivots at the hip); the visible primitive hangs
// below or above it as a child of the bone.
//
//   Hips ─ Spine ─ Chest ─ Head
//     │              ├─ ArmL
//     │              └─ ArmR
//     ├─ LegL
//     └─ LegR
//
// Left is -X, forward +Z, metres.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace fc {

class GameObject;
class World;

enum class HumanBone : uint8_t { Hips, Spine, Chest, Head, ArmL, ArmR, LegL, LegR };
inline constexpr size_t kHumanBoneCount = 8;

struct HumanRig {
    // Object names searched below the Animator's object, by HumanBone index.
    std::array<std::string, kHumanBoneCount> boneNames{"Hips", "Spine", "Chest", "Head",
                                                       "ArmL", "ArmR", "LegL", "LegR"};

    const std::string& NameOf(HumanBone bone) const { return boneNames[static_cast<size_t>(bone)]; }

    // Adds empty bone objects in the hierarchy above under `root` (whose
    // origin is between the feet), posed for a 1.8 m standing figure: hips at
    // 1 m, shoulders at 1.58 m, head pivot at 1.62 m. Content adds a primitive
    // to each bone.
    void CreateBones(World& world, GameObject& root) const;
};

}  // namespace fc
