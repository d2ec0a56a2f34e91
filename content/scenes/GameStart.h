#pragma once
// The one way a world starts the game, for the app, the tests and the
// benchmarks alike: the game systems, the game's build list and the first
// scene load.

#include <string>

#include "content/scenes/GameSystems.h"

namespace fc {

class World;

struct GameStartOptions {
    GameSystemsOptions systems;
    // A level file played instead of the current mission's own (empty: the
    // mission's own). It should have been checked with LoadLevelFile.
    std::string levelFile;
    // The build index loaded first: 0, the start-up scene, as the app starts;
    // 1 goes straight to the gameplay scene. [Limit: 0..4]
    int firstScene = 0;
    // The first start-up scene goes on to the gameplay scene, as the mission
    // selection would start the stored mission (a run asked to play a
    // mission); false: to the main menu. Later start-ups (home from a result
    // or pause screen) go to the menu.
    bool startInMission = false;
};

// Adds what is missing of the game systems, sets the build list and asks
// for the first scene; the load happens in the next frame. The sound
// controller of an earlier world in this process is forgotten, so every
// world starts with its own.
void StartGame(World& world, const GameStartOptions& options = {});

}  // namespace fc
