#include "content/scenes/BuildList.h"

#include "content/scenes/EnvironmentDesert.h"
#include "content/scenes/EnvironmentSnow.h"
#include "content/scenes/GameplayScene.h"
#include "content/scenes/StartupScene.h"
#include "engine/core/World.h"

namespace fc {

std::vector<SceneDef> MakeBuildList() {
    std::vector<SceneDef> list;
    list.push_back({kStartupSceneName, BuildStartupScene});
    list.push_back({kGameplaySceneName, BuildGameplayScene});
    list.push_back({"EnvironmentDesert", BuildEnvironmentDesert});
    list.push_back({"EnvironmentSnow", BuildEnvironmentSnow});
    // TODO(menu): the main menu and its screens; for now an empty scene of that name.
    list.push_back({"MainMenu", [](World&) {}});
    return list;
}

}  // namespace fc
