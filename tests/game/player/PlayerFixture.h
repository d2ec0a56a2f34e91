#pragma once
// A mission world for the player's input component: flat navigable ground
// with three cover points along +Z, a mission controller, the HUD and sound
// placeholders, and the hand-built route player (tests/support/HandBuiltPlayer.h):
// a navigation agent, the kit's walker and camera control, and a body animator
// whose "MoveState" the kit's body keeps from the walker's crouch toggle. With
// physics, the world also has solid ground and the player the kit's rigid body
// and capsule.

#include <functional>

#include "../mission/MissionFixture.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/InputSystem.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitPlayerBody.h"
#include "game/kit/KitWalker.h"
#include "tests/support/HandBuiltPlayer.h"
#include "tests/support/MissionObjects.h"

namespace fc::test {

class PlayerFixture : public MissionFixture {
  protected:
    explicit PlayerFixture(bool withPhysics = false) {
        world.AddSystem<NavigationSystem>(world);
        world.AddSystem<InputSystem>();
        if (withPhysics) world.AddSystem<PhysicsWorld>();
        sound = &AddSoundController();
        world.BeginBuild(world.Scenes().ActiveScene());
        gc = &AddMissionController(world);
        GameObject& ground = world.CreateObject("Ground");
        ground.AddComponent<NavGeometry>().AddQuad(Vec3(0.0f, 0.0f, 30.0f), Vec2(40.0f, 100.0f));
        surface = &ground.AddComponent<NavMeshSurface>();
        if (withPhysics) {
            GameObject& floor = world.CreateObject("Floor");
            floor.transform.SetPosition({0.0f, -0.5f, 30.0f});
            floor.AddComponent<BoxCollider>().size = Vec3(40.0f, 1.0f, 100.0f);
        }
        for (int i = 0; i < 3; ++i)
            AddCoverPoint(static_cast<float>(i), 10.0f + 15.0f * static_cast<float>(i));
        BuildPlayer(withPhysics);
        world.EndBuild();
        driver.RunSeconds(0.5, kFrame);  // the points join the route
    }

    void AddCoverPoint(float priority, float z) {
        GameObject& o = world.CreateObject("Cover" + std::to_string(static_cast<int>(priority)));
        o.transform.SetPosition({0.0f, 0.0f, z});
        CoverPoint& p = o.AddComponent<CoverPoint>();
        p.prorityIndex = priority;
        GameObject& left = world.CreateObject("Left", &o.transform);
        left.transform.SetLocalPosition({-3.0f, 0.0f, 0.0f});
        GameObject& right = world.CreateObject("Right", &o.transform);
        right.transform.SetLocalPosition({3.0f, 0.0f, 0.0f});
        p.leftCover.myTransform = left;
        p.rightCover.myTransform = right;
        points.push_back(&p);
    }

    void BuildPlayer(bool withPhysics) {
        HandBuiltPlayer p = AddHandBuiltPlayer(world, *gc, withPhysics);
        walker = p.walker;
        camera = p.camera;
        agent = p.agent;
        input = p.input;
        animator = p.animator;
    }

    // Steps frames until `done` holds; the game time it took, or -1 after `seconds`.
    double RunUntil(const std::function<bool()>& done, double seconds = 30.0) {
        return StepUntil(world, done, seconds, kFrame);
    }
    bool InCover() const { return input->playerState == PlayerState::Cover; }
    bool Crouched() const { return animator->GetInteger("MoveState") == 2; }
    // Starts the route and runs until the player has settled at the first point.
    void ArriveAtFirstPoint() {
        input->StartPath();
        ASSERT_GT(RunUntil([&] { return InCover(); }), 0.0) << "never settled in cover";
    }

    Kestrion_SoundController* sound = nullptr;
    GameController* gc = nullptr;
    NavMeshSurface* surface = nullptr;
    std::vector<CoverPoint*> points;
    KitWalker* walker = nullptr;
    KitCameraControl* camera = nullptr;
    NavAgent* agent = nullptr;
    InputControl* input = nullptr;
    Animator* animator = nullptr;
};

}  // namespace fc::test
