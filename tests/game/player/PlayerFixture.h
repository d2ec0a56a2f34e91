#pragma once
// A mission world for the player's input component: flat navigable ground
// with three cover points along +Z, a mission controller, the HUD and sound
// placeholders, and a player with a navigation agent, the kit's walker and
// camera control, and a body animator whose "MoveState" the kit's body
// keeps from the walker's crouch toggle.

#include <functional>

#include "../mission/MissionFixture.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/InputSystem.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitPlayerBody.h"
#include "game/kit/KitWalker.h"

namespace fc::test {

class PlayerFixture : public MissionFixture {
protected:
    PlayerFixture() {
        world.AddSystem<NavigationSystem>(world);
        world.AddSystem<InputSystem>();
        sound = &AddSoundController();
        world.BeginBuild(world.Scenes().ActiveScene());
        GameObject& gcObject = world.CreateObject("GameController");
        gc = &gcObject.AddComponent<GameController>();
        gc->pathType = PathType::Cover;
        world.CreateObject("HUD").AddComponent<UIController>();
        GameObject& ground = world.CreateObject("Ground");
        ground.AddComponent<NavGeometry>().AddQuad(Vec3(0.0f, 0.0f, 30.0f), Vec2(40.0f, 100.0f));
        ground.AddComponent<NavMeshSurface>();
        for (int i = 0; i < 3; ++i) AddCoverPoint(static_cast<float>(i), 10.0f + 15.0f * static_cast<float>(i));
        BuildPlayer();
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

    void BuildPlayer() {
        GameObject& root = world.CreateObject("Player");
        gc->FPSMAIN = root;
        KitPlayer& kit = root.AddComponent<KitPlayer>();
        walker = &root.AddComponent<KitWalker>();
        kit.FPSWalkerComponent = *walker;
        GameObject& cam = world.CreateObject("Camera", &root.transform);
        camera = &cam.AddComponent<KitCameraControl>();
        kit.CameraControlComponent = *camera;
        agent = &root.AddComponent<NavAgent>();
        input = &root.AddComponent<InputControl>();
        GameObject& bodyObject = world.CreateObject("Body", &root.transform);
        animator = &bodyObject.AddComponent<Animator>();
        for (const char* b : {"Run", "Cover", "KS"}) animator->AddBool(b);
        for (const char* t : {"Jump", "LeftRight", "Victory"}) animator->AddTrigger(t);
        animator->AddInt("MoveState");
        for (int i = 0; i < 4; ++i) animator->AddLayer("Layer" + std::to_string(i));
        KitPlayerBody& body = bodyObject.AddComponent<KitPlayerBody>();
        body.animator = *animator;
    }

    // Steps frames until `done` holds; the game time it took, or -1 after `seconds`.
    double RunUntil(const std::function<bool()>& done, double seconds = 30.0) {
        double start = world.GetTime().gameTime;
        while (world.GetTime().gameTime - start < seconds) {
            driver.StepFrames(1, kFrame);
            if (done()) return world.GetTime().gameTime - start;
        }
        return -1.0;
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
    std::vector<CoverPoint*> points;
    KitWalker* walker = nullptr;
    KitCameraControl* camera = nullptr;
    NavAgent* agent = nullptr;
    InputControl* input = nullptr;
    Animator* animator = nullptr;
};

}  // namespace fc::test
