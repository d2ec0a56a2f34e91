#pragma once
// A world with physics and a silent audio system, plus hand-built enemy
// soldiers (tests/support/HandBuiltSoldier.h): three body-part colliders
// (head, body, legs) on the enemy body-part layer, each with its damage
// receiver, on a soldier of the kind that never acts, so only hits change it.

#include <string>

#include "../mission/MissionFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/Kestrion_AIController.h"
#include "game/enemies/Kestrion_DamageManager.h"
#include "tests/support/HandBuiltSoldier.h"

namespace fc::test {

class DamageFixture : public MissionFixture {
  protected:
    static constexpr int kBodyLayer = kEnemyBodyPartLayer;
    static constexpr float kHeadHeight = HandBuiltSoldier::kHeadHeight;
    static constexpr float kLegsHeight = HandBuiltSoldier::kLegsHeight;

    DamageFixture() { physics = &world.AddSystem<PhysicsWorld>(); }

    using Soldier = HandBuiltSoldier;

    // A soldier standing at `at` (feet) with health 100; parts hold their
    // receivers on `layer`.
    Soldier AddSoldier(const std::string& name, Vec3 at, int layer = kBodyLayer) {
        return AddHandBuiltSoldier(world, name, at, layer);
    }

    // A static wall (no body) of `size` centred at `at`.
    GameObject& AddWall(Vec3 at, Vec3 size) {
        GameObject& o = world.CreateObject("Wall");
        o.transform.SetPosition(at);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }

    void Step(int frames) { driver.StepFrames(frames, kFrame); }
    void Run(double seconds) { driver.RunSeconds(seconds, kFrame); }

    PhysicsWorld* physics = nullptr;
};

}  // namespace fc::test
