#pragma once
// The game's build list: scene builders by index and name.
//   0 "Startup"            start-up scene, goes on to the main menu
//   1 "Gameplay_Original"  the gameplay scene
//   2 "EnvironmentDesert"  environment of missions 1 to 10
//   3 "EnvironmentSnow"    environment of missions 11 and above
//   4 "MainMenu"

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"

namespace fc {

// The gameplay scene plays `levelFile` instead of the current mission's own
// level when one is given. The first load of the start-up scene goes on to
// the scene named `firstStartupNext` instead of the main menu when one is
// given (a run that starts straight into a mission); every later one, as
// after home on a result screen, goes to the main menu.
std::vector<SceneDef> MakeBuildList(const std::string& levelFile = std::string(),
                                    const std::string& firstStartupNext = std::string());

}  // namespace fc
