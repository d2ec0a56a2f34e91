#include "content/scenes/GameStart.h"

#include "content/scenes/BuildList.h"
#include "content/scenes/GameplayScene.h"
#include "engine/core/World.h"
#include "game/audio/Kestrion_SoundController.h"

namespace fc {

void StartGame(World& world, const GameStartOptions& options) {
    // The sound controller survives scene loads through a process-wide
    // record; a new world must not find the last world's.
    Kestrion_SoundController::ResetForNewRun();
    AddGameSystems(world, options.systems);
    // Only a run that begins at the start-up scene starts into the mission
    // from it; any later start-up is a way home.
    const bool intoMission = options.startInMission && options.firstScene == 0;
    world.Scenes().SetBuildList(
        MakeBuildList(options.levelFile, intoMission ? kGameplaySceneName : std::string()));
    world.Scenes().LoadScene(options.firstScene);
}

}  // namespace fc
