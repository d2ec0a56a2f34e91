#pragma once
// Pieces of a hand-built mission shared by the player, level and mission
// tests: the mission controller and the HUD a gameplay scene's build makes,
// and stepping a world until a condition holds.

#include <functional>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "game/mission/GameController.h"
#include "game/ui/UIController.h"

namespace fc::test {

// A mission controller following `path` and the HUD it registers with; call
// it inside the scene's build.
inline GameController& AddMissionController(World& world, PathType path = PathType::Cover) {
    GameController& gc = world.CreateObject("GameController").AddComponent<GameController>();
    gc.pathType = path;
    world.CreateObject("HUD").AddComponent<UIController>();
    return gc;
}

// Steps frames of `frameSeconds` until `done` holds after one: the game time
// that took [s], or -1 once `seconds` have run without it.
inline double StepUntil(World& world, const std::function<bool()>& done, double seconds,
                        float frameSeconds) {
    HeadlessDriver driver(world);
    const double start = world.GetTime().gameTime;
    while (world.GetTime().gameTime - start < seconds) {
        driver.StepFrames(1, frameSeconds);
        if (done()) return world.GetTime().gameTime - start;
    }
    return -1.0;
}

}  // namespace fc::test
