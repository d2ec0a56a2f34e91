#pragma once
// A gameplay world with the air-attack director of the real aircraft
// templates, a mission controller and level to read the wave index from,
// stand-in bomb and commando templates, and a physics world (ground is added
// by the tests that need it).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/templates/Aircraft.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/air/AircraftCR.h"
#include "game/air/AircraftController.h"
#include "game/enemies/Kestrion_AIController.h"
#include "game/mission/LevelHandler.h"
#include "tests/game/mission/MissionFixture.h"

namespace fc::test {

// Marks a stand-in bomb.
class BombTag : public Component {};

class AirFixture : public MissionFixture {
  protected:
    AirFixture() {
        world.AddSystem<PhysicsWorld>();
        sound = &AddSoundController();
        GameObject& gcObject = world.CreateObject("GameController");
        gc = &gcObject.AddComponent<GameController>();
        GameObject& levelObject = world.CreateObject("Level");
        level = &levelObject.AddComponent<LevelHandler>();
        gc->currentLevel = level;
    }

    // The director with `points` target points at the given positions.
    AircraftCR& MakeDirector(const std::vector<Vec3>& points, AirAttackOptions options = {}) {
        std::vector<Handle<GameObject>> targets;
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject& p = world.CreateObject("TargetPoint" + std::to_string(i));
            p.transform.SetPosition(points[i]);
            targets.emplace_back(p);
        }
        director = &BuildAirAttack(world, targets, &commandoTemplate, &bombTemplate, options);
        return *director;
    }

    void AddGround(Vec3 centre, Vec3 size) {
        GameObject& g = world.CreateObject("Ground");
        g.transform.SetPosition(centre);
        g.AddComponent<BoxCollider>().size = size;
    }

    size_t CountPlayed(SoundType type) const {
        const std::vector<std::string> names = Played();
        const std::string clip = "sound" + std::to_string(static_cast<int>(type));
        return static_cast<size_t>(std::count(names.begin(), names.end(), clip));
    }

    std::vector<Kestrion_AIController*> Commandos() const {
        std::vector<Kestrion_AIController*> out;
        world.FindAll(out, true);
        return out;
    }

    size_t BombCount() const {
        std::vector<BombTag*> out;
        world.FindAll(out, true);
        return out.size();
    }

    void Step(int frames) { driver.StepFrames(frames, kFrame); }

    Template bombTemplate{"TestBomb", [](GameObject& root) {
                              root.AddComponent<BombTag>();
                              root.AddComponent<SphereCollider>();
                              root.AddComponent<RigidBody>().useGravity = false;
                          }};
    Template commandoTemplate{"TestCommando", [](GameObject& root) {
                                  // Stands still once landed: only the drop is under test.
                                  root.AddComponent<Kestrion_AIController>().state = State::NONE;
                              }};
    Kestrion_SoundController* sound = nullptr;
    GameController* gc = nullptr;
    LevelHandler* level = nullptr;
    AircraftCR* director = nullptr;
};

}  // namespace fc::test
