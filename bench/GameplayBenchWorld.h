#pragma once
// Shared set-up of the mission benchmarks: the game's own gameplay scene
// in a headless world with every game system.

#include "content/scenes/GameStart.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/mission/GameController.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/WavesManager.h"

namespace fc::bench {

// Loads the gameplay scene (build index 1) and runs the frame that builds it.
inline GameController& LoadGameplayScene(World& world, HeadlessDriver& driver, float frame) {
    Log::SetEcho(false);
    StartGame(world, {.firstScene = 1});
    driver.StepFrames(1, frame);
    return *GameController::Instance();
}

// No walking wave brings soldiers: a case places its own.
inline void HoldBackWalkingWaves(GameController& gc) {
    LevelHandler* level = gc.currentLevel.Get();
    if (level == nullptr) return;
    for (auto& m : level->wavesManagers) {
        if (WavesManager* w = m.Get()) w->enemyTemplate = nullptr;
    }
}

}  // namespace fc::bench
