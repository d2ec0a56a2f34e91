#pragma once
// A small battlefield for enemy soldiers: physics and navigation over a
// 40 x 40 m ground (top at y = 0) with a closed 4 x 4 m room centred on
// (12, 0, 12), a mission controller whose current level holds one wave
// manager, a target player (tag "Player", a box collider and the kit's
// player) at (0, 0, 15) whose head is 1.6 m up, and helpers to add enemy
// positions and soldiers from the game's own soldier template.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../mission/MissionFixture.h"
#include "content/templates/EnemySoldier.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Kestrion_AIController.h"
#include "game/enemies/Kestrion_DamageManager.h"
#include "game/kit/KitPlayer.h"

namespace fc::test {

inline const Vec3 kRoomCenter{12.0f, 0.0f, 12.0f};
inline const Vec3 kPlayerAt{0.0f, 0.0f, 15.0f};

class EnemyFixture : public MissionFixture {
protected:
    EnemyFixture() {
        physics = &world.AddSystem<PhysicsWorld>();
        world.AddSystem<NavigationSystem>(world);
        AddSoundController();
        BuildGround();
        gc = &world.CreateObject("GameController").AddComponent<GameController>();
        GameObject& levelObject = world.CreateObject("Level");
        level = &levelObject.AddComponent<LevelHandler>();
        gc->currentLevel = level;
        GameObject& wavesObject = world.CreateObject("Waves", &levelObject.transform);
        wavesObject.SetActive(false);
        waves = &wavesObject.AddComponent<WavesManager>();
        waves->wavesEnemy = {50};
        waves->currentWave = 1;  // the helicopter wave is in: kills only count
        level->currentWaveManager = waves;
        wavesObject.SetActive(true);
        BuildPlayer();
    }

    void BuildGround() {
        GameObject& ground = world.CreateObject("Ground");
        AddBox(ground, "Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
        const float half = 2.0f, t = 0.3f, h = 3.0f;
        const Vec3 c = kRoomCenter;
        AddBox(ground, "WallN", c + Vec3(0.0f, h / 2, half + t / 2), {2 * half + 2 * t, h, t});
        AddBox(ground, "WallS", c + Vec3(0.0f, h / 2, -half - t / 2), {2 * half + 2 * t, h, t});
        AddBox(ground, "WallE", c + Vec3(half + t / 2, h / 2, 0.0f), {t, h, 2 * half});
        AddBox(ground, "WallW", c + Vec3(-half - t / 2, h / 2, 0.0f), {t, h, 2 * half});
        ground.AddComponent<NavMeshSurface>();
    }

    GameObject& AddBox(GameObject& parent, const std::string& name, Vec3 at, Vec3 size) {
        GameObject& o = world.CreateObject(name, &parent.transform);
        o.transform.SetPosition(at);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }

    void BuildPlayer() {
        GameObject& p = world.CreateObject("Player");
        p.tag = "Player";
        p.transform.SetPosition(kPlayerAt);
        BoxCollider& box = p.AddComponent<BoxCollider>();
        box.size = {0.6f, 1.8f, 0.6f};
        box.center = {0.0f, 0.9f, 0.0f};
        player = &p.AddComponent<KitPlayer>();
        player->hitPoints = 1e6f;
        GameObject& head = world.CreateObject("Head", &p.transform);
        head.transform.SetLocalPosition({0.0f, 1.6f, 0.0f});
        gc->fpsPlayer = *player;
        gc->playerHead = head;
    }

    Kestrion_WavesPoint& AddPoint(Vec3 at) {
        GameObject& o = world.CreateObject("Point" + std::to_string(waves->wavesPoints.size()), &waves->GetTransform());
        o.transform.SetPosition(at);
        return o.AddComponent<Kestrion_WavesPoint>();
    }

    // A soldier from the game's template with `tuning`; `configure` runs on
    // its controller before its first frame (before it starts).
    Kestrion_AIController& AddSoldier(Vec3 at, EnemySoldierTuning tuning = {},
                                      const std::function<void(Kestrion_AIController&)>& configure = {}) {
        templates.push_back(std::make_unique<Template>(MakeEnemySoldierTemplate(&ragdoll, tuning)));
        GameObject& o = world.Instantiate(*templates.back(), at, IdentityRotation());
        Kestrion_AIController& ai = *o.GetComponent<Kestrion_AIController>();
        if (configure) configure(ai);
        return ai;
    }

    // Runs frames until `done` holds; the frames run, or -1 after `limit`.
    int RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            driver.StepFrames(1, kFrame);
            if (done()) return i;
        }
        return -1;
    }

    double Now() const { return world.GetTime().gameTime; }

    PhysicsWorld* physics = nullptr;
    GameController* gc = nullptr;
    LevelHandler* level = nullptr;
    WavesManager* waves = nullptr;
    KitPlayer* player = nullptr;
    Template ragdoll = MakeEnemyRagdollTemplate();
    std::vector<std::unique_ptr<Template>> templates;
};

}  // namespace fc::test
