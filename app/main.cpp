// forward-cover: the game executable.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "content/scenes/BuildList.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/UserDataFolder.h"
#include "engine/prefs/PreferencesStore.h"

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr double kDefaultHeadlessSeconds = 3.0;

std::unique_ptr<fc::PreferencesStore> OpenPreferences(const fc::AppOptions& options) {
    std::string folder = fc::ResolveUserDataFolder(options.prefsDir);
    if (folder.empty()) {
        fc::Log::Error("No per-user data folder; progress of this run will not be saved");
        return fc::PreferencesStore::InMemory();
    }
    // The store creates the folder; the log goes beside it.
    auto store = fc::PreferencesStore::OpenFolder(folder);
    if (!fc::Log::SetFile(folder + "/forward-cover.log")) {
        fc::Log::Error("Log file in '" + folder + "' could not be opened; logging to the terminal only");
    }
    return store;
}

}  // namespace

int main(int argc, char** argv) {
    fc::AppOptions options;
    std::string error;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!fc::ParseAppOptions(args, options, error)) {
        std::fprintf(stderr, "forward-cover: %s\n%s", error.c_str(), fc::AppUsage());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(fc::AppUsage(), stdout);
        return 0;
    }

    auto prefs = OpenPreferences(options);
    fc::World world(options.seed);
    world.SetPrefs(prefs.get());
    world.Scenes().SetBuildList(fc::MakeBuildList());
    world.Scenes().LoadScene(0);

    // No window yet: the game always runs headless for a few seconds.
    double seconds = options.seconds > 0.0 ? options.seconds : kDefaultHeadlessSeconds;
    fc::HeadlessDriver driver(world);
    int frames = driver.RunSeconds(seconds, kHeadlessFrame);
    const auto& scenes = world.Scenes().LoadedScenes();
    std::string sceneName = scenes.empty() ? std::string("none") : scenes.front().name;
    char line[160];
    std::snprintf(line, sizeof line, "Ran scene '%s' headless for %d frames (%.2f s); exiting",
                  sceneName.c_str(), frames, seconds);
    fc::Log::Line(line);
    return 0;
}
