#pragma once
// A gameplay world with the kit's whole player (BuildPlayer) plus its input
// component, a mission controller (free path: no route starts), the HUD
// with its lean buttons and result screens, a silent sound controller at
// effects level 0.8, physics and navigation (no mesh: the agent stays put).

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../mission/MissionFixture.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitFootsteps.h"
#include "game/kit/KitIronsights.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitPlayerBody.h"
#include "game/kit/KitPositionalSound.h"
#include "game/kit/KitWalker.h"
#include "game/kit/KitWeapon.h"
#include "game/kit/KitWeaponInventory.h"
#include "game/kit/PlayerBuilder.h"
#include "tests/support/MissionObjects.h"

namespace fc::test {

class KitFixture : public MissionFixture {
protected:
    static constexpr float kSoundLevel = 0.8f;

    KitFixture() {
        physics = &world.AddSystem<PhysicsWorld>();
        world.AddSystem<NavigationSystem>(world);
        world.Prefs().WriteFloat("SoundVolume", kSoundLevel);
        sound = &AddSoundController();
    }

    // Builds the mission objects and the player in one build, then runs the first frame.
    void Build(PlayerKitOptions options = {}) {
        world.BeginBuild(world.Scenes().ActiveScene());
        gc = &world.CreateObject("GameController").AddComponent<GameController>();
        gc->gameType = GameType::FPS;
        AddHud(world);
        root = &BuildPlayer(world, options);
        input = &root->AddComponent<InputControl>();
        gc->FPSMAIN = *root;
        world.EndBuild();
        player = root->GetComponent<KitPlayer>();
        walker = root->GetComponent<KitWalker>();
        agent = root->GetComponent<NavAgent>();
        body = root->GetComponentInChildren<KitPlayerBody>();
        animator = body->animator.Get();
        camera = player->CameraControlComponent.Get();
        inventory = player->PlayerWeaponsComponent.Get();
        sights = camera->GetObject().GetComponent<KitIronsights>();
        Step(1);
    }

    void Step(int frames) { driver.StepFrames(frames, kFrame); }
    void Run(double seconds) { driver.RunSeconds(seconds, kFrame); }
    // Holds a flag for one frame, then clears it.
    void Tap(bool& flag) {
        flag = true;
        Step(1);
        flag = false;
        Step(1);
    }
    KitWeapon* Held() const { return inventory->CurrentWeapon(); }
    // A free (no gravity) box of `mass` kg with a unit box collider at `at`.
    RigidBody& AddBox(Vec3 at, float mass = 2.0f) {
        GameObject& o = world.CreateObject("Box");
        o.transform.SetPosition(at);
        o.AddComponent<BoxCollider>();
        RigidBody& rb = o.AddComponent<RigidBody>();
        rb.mass = mass;
        rb.useGravity = false;
        return rb;
    }
    size_t CountPlayed(const std::string& clip) const {
        auto p = Played();
        return static_cast<size_t>(std::count(p.begin(), p.end(), clip));
    }

    PhysicsWorld* physics = nullptr;
    Kestrion_SoundController* sound = nullptr;
    GameController* gc = nullptr;
    GameObject* root = nullptr;
    InputControl* input = nullptr;
    KitPlayer* player = nullptr;
    KitWalker* walker = nullptr;
    NavAgent* agent = nullptr;
    KitPlayerBody* body = nullptr;
    Animator* animator = nullptr;
    KitCameraControl* camera = nullptr;
    KitWeaponInventory* inventory = nullptr;
    KitIronsights* sights = nullptr;
};

}  // namespace fc::test
