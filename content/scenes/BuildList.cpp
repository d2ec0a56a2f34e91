#include "content/scenes/BuildList.h"

#include "engine/core/World.h"

namespace fc {

namespace {
void BuildStartup(World& world) {
    // The start-up scene: for now only its root, which later grows the splash.
    world.CreateObject("Startup");
}
}  // namespace

std::vector<SceneDef> MakeBuildList() {
    std::vector<SceneDef> list;
    list.push_back({"Startup", BuildStartup});
    return list;
}

}  // namespace fc
