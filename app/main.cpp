// forward-cover: the game executable.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/DemoScene.h"
#include "content/scenes/BuildList.h"
#include "content/scenes/GameSystems.h"
#include "engine/audio/AudioSystem.h"
#include "game/mission/GameController.h"
#include "game/mission/GameVocabulary.h"
#include "game/mission/MissionEventLog.h"
#include "game/player/AutoPlayer.h"
#include "game/player/KeyboardControls.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/World.h"
#include "engine/platform/UserDataFolder.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Application.h"
#include "engine/window/Window.h"
#include "engine/window/WindowSystem.h"

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr double kDefaultHeadlessSeconds = 3.0;
// A scripted mission is given this long when no --seconds limit is set.
constexpr double kDefaultAutoplaySeconds = 600.0;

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

// The scenes to run: the game's build list, or the engine demo alone.
void SetUpScenes(fc::World& world, const fc::AppOptions& options) {
    if (options.demo) {
        world.Scenes().SetBuildList({{"Demo", fc::BuildDemoScene}});
    } else {
        world.Scenes().SetBuildList(fc::MakeBuildList());
        // A mission asked for on the command line is chosen as the mission
        // selection would choose it.
        if (options.mission > 0) world.Prefs().WriteInt(fc::prefkeys::kCurrentMission, options.mission);
    }
    world.Scenes().LoadScene(0);
}

// The window and its renderer, or nothing (one log line) when there is no
// display or no OpenGL: the game then runs headless instead of failing.
std::unique_ptr<fc::Window> OpenWindow(const fc::AppOptions& options,
                                       std::unique_ptr<fc::GlRenderer>& renderer) {
    std::string error;
    fc::WindowOptions w;
    w.vsync = options.vsync;
    w.fullscreen = options.fullscreen;
    auto window = fc::Window::Open(w, error);
    if (!window) {
        fc::Log::Line("No window (" + error + "); running headless");
        return nullptr;
    }
    renderer = fc::GlRenderer::Create(error);
    if (!renderer) {
        fc::Log::Line("No OpenGL renderer (" + error + "); running headless");
        return nullptr;
    }
    fc::Log::Line(std::string("Window on ") + window->DriverName() + ": " + window->ContextDescription());
    return window;
}

// Puts the scripted player on the player's object once the gameplay scene
// is up; true once it is there.
bool AttachAutoPlayer(fc::World& world) {
    if (world.FindFirst<fc::AutoPlayer>() != nullptr) return true;
    fc::GameController* gc = fc::GameController::Instance();
    fc::GameObject* player = gc != nullptr ? gc->FPSMAIN.Get() : nullptr;
    if (player == nullptr) return false;
    player->AddComponent<fc::AutoPlayer>();
    fc::Log::Line("Scripted player on");
    return true;
}

// The mission played by the scripted player, frame by frame until the
// mission's end is logged or the time runs out. 0 on a win, 1 otherwise.
int RunAutoplay(fc::World& world, fc::HeadlessDriver& driver, double seconds) {
    int frames = 0;
    bool attached = false;
    for (double t = 0.0; t < seconds; t += kHeadlessFrame) {
        driver.StepFrames(1, kHeadlessFrame);
        ++frames;
        if (!attached) attached = AttachAutoPlayer(world);
        const fc::MissionEventLog* events = world.FindFirst<fc::MissionEventLog>();
        if (events != nullptr && (events->completeSeen || events->failedSeen)) {
            bool won = events->completeSeen;
            fc::Log::Line(std::string("Scripted player ") + (won ? "won" : "lost") + " after " +
                          std::to_string(frames) + " frames; exiting");
            return won ? 0 : 1;
        }
    }
    char line[120];
    std::snprintf(line, sizeof line, "Scripted player: no mission end within %.2f s; exiting", seconds);
    fc::Log::Line(line);
    return 1;
}

int RunHeadless(fc::World& world, const fc::AppOptions& options) {
    world.AddSystem<fc::Application>([](const std::string& address) {
        fc::Log::Line("Headless: not opening " + address);
        return false;
    });
    world.AddSystem<fc::UiSystem>();
    auto& render = world.AddSystem<fc::RenderSystem>(std::make_unique<fc::NullRenderer>());
    if (!options.screenshot.empty()) render.RequestScreenshot(options.screenshot);

    double fallback = options.autoplay ? kDefaultAutoplaySeconds : kDefaultHeadlessSeconds;
    double seconds = options.seconds > 0.0 ? options.seconds : fallback;
    fc::HeadlessDriver driver(world);
    if (options.autoplay) return RunAutoplay(world, driver, seconds);
    int frames = driver.RunSeconds(seconds, kHeadlessFrame);
    const auto& scenes = world.Scenes().LoadedScenes();
    std::string sceneName = scenes.empty() ? std::string("none") : scenes.front().name;
    char line[200];
    std::snprintf(line, sizeof line, "Ran scene '%s' headless for %d frames (%.2f s); exiting",
                  sceneName.c_str(), frames, seconds);
    fc::Log::Line(line);
    return 0;
}

int RunWindowed(fc::World& world, fc::Window& window, std::unique_ptr<fc::GlRenderer> renderer,
                const fc::AppOptions& options) {
    // Order matters: input is pumped before the interface reads it, and the
    // interface fills its layer before the renderer draws.
    world.AddSystem<fc::Application>();
    auto& windowSystem = world.AddSystem<fc::WindowSystem>(world, window);
    auto& ui = world.AddSystem<fc::UiSystem>();
    ui.SetInput(&windowSystem.Input());
    auto& render = world.AddSystem<fc::RenderSystem>(std::move(renderer));
    render.AttachLayer(ui.DrawList());
    // Scene loads run at the end of a frame: one empty frame loads the
    // start-up scene, the demo is built into it, and the screenshot shows
    // the first frame after that.
    world.Frame(0.0f);
    bool shotPending = !options.screenshot.empty();
    if (!options.demo) fc::Log::Line(fc::KeyboardControls::HelpLine());

    bool autoPlayerOn = false;
    fc::MainLoop loop(world);
    fc::AudioSystem* audio = world.GetSystem<fc::AudioSystem>();
    windowSystem.SetMainLoop(&loop);
    long frames = loop.Run(
        [&] {
            // Sound stops with the game while the app is in the background.
            if (audio != nullptr && audio->Paused() != loop.Paused()) audio->SetPaused(loop.Paused());
            if (options.autoplay && !autoPlayerOn) autoPlayerOn = AttachAutoPlayer(world);
            if (shotPending && world.GetTime().realTime >= options.screenshotAfter) {
                render.RequestScreenshot(options.screenshot);
                shotPending = false;
            }
            return windowSystem.Pump();
        },
        options.seconds);
    fc::Log::Line("Window closed after " + std::to_string(frames) + " frames; exiting");
    return 0;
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

    // The window goes last: the world's renderer holds objects of its context.
    std::unique_ptr<fc::GlRenderer> renderer;
    std::unique_ptr<fc::Window> window;
    if (!options.headless) window = OpenWindow(options, renderer);

    auto prefs = OpenPreferences(options);
    fc::World world(options.seed);
    world.SetPrefs(prefs.get());
    // Input, physics, navigation and audio first: the window fills the input
    // system's state, and headless runs mix sound into a loopback device.
    fc::GameSystemsOptions systems;
    systems.audio = window ? fc::AudioOutput::Device : fc::AudioOutput::Loopback;
    fc::AddGameSystems(world, systems);
    SetUpScenes(world, options);
    if (window) return RunWindowed(world, *window, std::move(renderer), options);
    return RunHeadless(world, options);
}
