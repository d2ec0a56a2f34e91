/*
 * Pairs each scene name with the function that builds it. A scene's index is its place in the
 * list, so the order of the pushes matters. No scene is built here: the builders run later, on the
 * world they are given, and so keep their own copy of the level file or a share of the pending
 * name.
 */
#include "content/scenes/BuildList.h"

#include <memory>

#include "content/scenes/EnvironmentDesert.h"
#include "content/scenes/EnvironmentSnow.h"
#include "content/scenes/GameplayScene.h"
#include "content/scenes/MainMenuScene.h"
#include "content/scenes/StartupScene.h"
#include "engine/core/World.h"

namespace fc {

std::vector<SceneDef> MakeBuildList(const std::string& levelFile,
                                    const std::string& firstStartupNext) {
    std::vector<SceneDef> list;
    // Used up by the first start-up load; shared by the copies of the list's builder.
    auto pendingNext = std::make_shared<std::string>(firstStartupNext);
    list.push_back({kStartupSceneName, [pendingNext](World& world) {
                        // Copied before the clear, which empties the shared string: the first load
                        // takes the given name, the next finds it empty and takes the main menu.
                        std::string next = pendingNext->empty() ? kMainMenuSceneName : *pendingNext;
                        pendingNext->clear();
                        BuildStartupScene(world, next);
                    }});
    if (levelFile.empty()) {
        list.push_back({kGameplaySceneName, BuildGameplayScene});
    } else {
        list.push_back({kGameplaySceneName, [levelFile](World& world) {
                            BuildGameplaySceneWithLevel(world, levelFile);
                        }});
    }
    list.push_back({"EnvironmentDesert", BuildEnvironmentDesert});
    list.push_back({"EnvironmentSnow", BuildEnvironmentSnow});
    list.push_back({kMainMenuSceneName, BuildMainMenuScene});
    return list;
}

}  // namespace fc
