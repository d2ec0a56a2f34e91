#include "content/scenes/GameStart.h"

#include "content/scenes/BuildList.h"
#include "engine/core/World.h"
#include "game/audio/Kestrion_SoundController.h"

namespace fc {

void StartGame(World& world, const GameStartOptions& options) {
    // The sound controller survives scene loads through a process-wide
    // record; a new world must not find the last world's.
    Kestrion_SoundController::ResetForNewRun();
    AddGameSystems(world, options.systems);
    world.Scenes().SetBuildList(MakeBuildList(options.levelFile));
    world.Scenes().LoadScene(options.firstScene);
}

}  // namespace fc
