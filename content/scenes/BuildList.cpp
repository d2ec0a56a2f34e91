#include "content/scenes/BuildList.h"

#include "content/scenes/EnvironmentDesert.h"
#include "content/scenes/EnvironmentSnow.h"
#include "content/scenes/GameplayScene.h"
#include "content/scenes/StartupScene.h"
#include "engine/core/World.h"

namespace fc {

std::vector<SceneDef> MakeBuildList(const std::string& levelFile) {
    std::vector<SceneDef> list;
    list.push_back({kStartupSceneName, BuildStartupScene});
    if (levelFile.empty()) {
        list.push_back({kGameplaySceneName, BuildGameplayScene});
    } else {
        list.push_back({kGameplaySceneName, [levelFile](World& world) {
                            BuildGameplaySceneWithLevel(world, levelFile);
                        }});
    }
    list.push_back({"EnvironmentDesert", BuildEnvironmentDesert});
    list.push_back({"EnvironmentSnow", BuildEnvironmentSnow});
    // TODO(menu): the main menu and its screens; for now an empty scene of that name.
    list.push_back({"MainMenu", [](World&) {}});
    return list;
}

}  // namespace fc
