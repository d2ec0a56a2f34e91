#pragma once
// The game's build list: scene builders by index and name.

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"

namespace fc {

// Index 0 is the start-up scene. The gameplay scene plays `levelFile`
// instead of the current mission's own level when one is given.
std::vector<SceneDef> MakeBuildList(const std::string& levelFile = std::string());

}  // namespace fc
