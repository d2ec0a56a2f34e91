#pragma once
// The game's build list: scene builders by index and name.

#include <vector>

#include "engine/core/SceneManager.h"

namespace fc {

// Index 0 is the start-up scene.
std::vector<SceneDef> MakeBuildList();

}  // namespace fc
