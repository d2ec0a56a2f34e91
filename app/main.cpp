// forward-cover: the game executable.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/DemoScene.h"
#include "app/ScreenshotFrameRenderer.h"
#include "app/TouchInputBridge.h"
#include "content/scenes/GameStart.h"
#include "content/scenes/GameSystems.h"
#include "content/scenes/GameplayScene.h"
#include "content/scenes/LevelLoader.h"
#include "content/scenes/StateHash.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FramePacer.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/UserDataFolder.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/EventDispatcher.h"
#include "engine/window/InputRecording.h"
#include "engine/window/InputReplay.h"
#include "engine/window/Window.h"
#include "engine/window/WindowSystem.h"
#include "game/mission/GameController.h"
#include "game/mission/GameVocabulary.h"
#include "game/mission/MissionPlay.h"
#include "game/player/AutoPlayer.h"
#include "game/player/GamepadControls.h"
#include "game/player/KeyboardControls.h"
#include "game/player/TouchAutoPlayer.h"

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr double kDefaultHeadlessSeconds = 3.0;
// A scripted mission is given this long when no --seconds limit is set.
constexpr double kDefaultAutoplaySeconds = 600.0;

std::unique_ptr<fc::PreferencesStore> OpenPreferences(const fc::AppOptions& options) {
    // A recorded run and its replay start from the default settings and
    // progress, and save nothing: a replay must not depend on whose folder
    // it runs with.
    if (!options.recordFile.empty() || !options.replayFile.empty())
        return fc::PreferencesStore::InMemory();
    std::string folder = fc::ResolveUserDataFolder(options.prefsDir);
    if (folder.empty()) {
        fc::Log::Error("No per-user data folder; progress of this run will not be saved");
        return fc::PreferencesStore::InMemory();
    }
    // The store creates the folder; the log goes beside it.
    auto store = fc::PreferencesStore::OpenFolder(folder);
    if (!fc::Log::SetFile(folder + "/forward-cover.log")) {
        fc::Log::Error("Log file in '" + folder +
                       "' could not be opened; logging to the terminal only");
    }
    return store;
}

// A --level file is read and checked before anything runs, so a bad one is
// refused with the loader's lines (file and field) instead of a mission
// without a level.
bool CheckLevelFile(const std::string& path) {
    std::vector<std::string> errors;
    if (fc::CheckLevelFile(path, errors)) return true;
    for (const std::string& line : errors)
        std::fprintf(stderr, "forward-cover: %s\n", line.c_str());
    return false;
}

// A mission, a level or a scripted player asked for: the run goes straight
// into the mission, past the menu.
bool StartsInMission(const fc::AppOptions& options) {
    return !options.demo &&
           (options.mission > 0 || !options.levelFile.empty() ||
            options.autoplay != fc::AutoplayMode::Off || !options.recordFile.empty());
}

// A run straight into a mission first names the level file it plays.
void LogPlayedLevel(const fc::AppOptions& options, const fc::PreferencesStore& prefs) {
    if (!StartsInMission(options)) return;
    const int stored = options.mission > 0 ? options.mission
                                           : prefs.ReadInt(fc::prefkeys::kCurrentMission,
                                                           fc::prefkeys::kDefaultMission);
    fc::Log::Line("Level: " + fc::LevelFileLabel(fc::PlayedLevelFile(stored, options.levelFile)));
}

// The engine demo alone, or the game: a mission asked for on the command
// line is chosen as the mission selection would choose it.
void SetUpScenes(fc::World& world, const fc::AppOptions& options,
                 const fc::GameSystemsOptions& systems) {
    if (options.demo) {
        fc::AddGameSystems(world, systems);
        world.Scenes().SetBuildList({{"Demo", fc::BuildDemoScene}});
        world.Scenes().LoadScene(0);
        return;
    }
    if (options.mission > 0) world.Prefs().WriteInt(fc::prefkeys::kCurrentMission, options.mission);
    fc::GameStartOptions start;
    start.systems = systems;
    start.levelFile = options.levelFile;
    start.startInMission = StartsInMission(options);
    fc::StartGame(world, start);
}

// The window and its renderer, or nothing (one log line) when there is no
// display or no OpenGL: the game then runs headless instead of failing.
// `windowOptions.mode` Offscreen gives a context without a display, for
// pictures of headless runs.
std::unique_ptr<fc::Window> OpenWindow(const fc::WindowOptions& windowOptions,
                                       std::unique_ptr<fc::GlRenderer>& renderer) {
    std::string error;
    auto window = fc::Window::Open(windowOptions, error);
    if (!window) {
        fc::Log::Line("No window (" + error + "); running headless");
        return nullptr;
    }
    renderer = fc::GlRenderer::Create(error);
    if (!renderer) {
        fc::Log::Line("No OpenGL renderer (" + error + "); running headless");
        return nullptr;
    }
    fc::Log::Line(std::string("Window on ") + window->DriverName() + ": " +
                  window->ContextDescription());
    return window;
}

fc::WindowOptions WindowOptionsFor(const fc::AppOptions& options) {
    fc::WindowOptions w;
    w.vsync = options.vsync;
    w.fullscreen = options.fullscreen;
    w.openGlEs = options.openGlEs;
    // A headless run has a context only to draw its screenshot.
    if (options.headless) {
        w.mode = fc::VideoMode::Offscreen;
        w.vsync = false;
        w.fullscreen = false;
    }
    return w;
}

// Puts the scripted player on the player's object once the gameplay scene
// is up; true once it is there. `windowInput` is the window's input (the
// touch player follows its size), null headless.
bool AttachAutoPlayer(fc::World& world, fc::AutoplayMode mode, const fc::InputState* windowInput) {
    if (world.FindFirst<fc::AutoPlayer>() != nullptr) return true;
    if (world.FindFirst<fc::TouchAutoPlayer>() != nullptr) return true;
    fc::GameController* gc = fc::GameController::Instance();
    fc::GameObject* player = gc != nullptr ? gc->FPSMAIN.Get() : nullptr;
    if (player == nullptr) return false;
    if (mode == fc::AutoplayMode::Touch) {
        player->AddComponent<fc::TouchAutoPlayer>().windowInput = windowInput;
        fc::Log::Line("Scripted player on (touch: pointer events on the HUD only)");
        return true;
    }
    fc::AutoPlayer& autoPlayer = player->AddComponent<fc::AutoPlayer>();
    autoPlayer.fireOnTheMove = mode == fc::AutoplayMode::Aggressive;
    fc::Log::Line(autoPlayer.fireOnTheMove ? "Scripted player on (aggressive: fires on the move)"
                                           : "Scripted player on");
    return true;
}

// The screenshot asked for on the command line: asked of the renderer at the
// first frame that starts at or after --screenshot-after, and checked at the
// end of the run (a picture that was not written fails the run).
class ScreenshotPlan {
  public:
    // `frameRenderer`, when given, is armed to draw the frame of the picture.
    ScreenshotPlan(const fc::AppOptions& options, fc::RenderSystem& render,
                   fc::ScreenshotFrameRenderer* frameRenderer = nullptr)
        : path_(options.screenshot),
          after_(options.screenshotAfter),
          render_(render),
          frameRenderer_(frameRenderer) {}

    // Called before each frame with the run time at its start. [seconds]
    void BeforeFrame(double seconds) {
        if (path_.empty() || requested_ || seconds < after_) return;
        render_.RequestScreenshot(path_);
        if (frameRenderer_ != nullptr) frameRenderer_->ArmNextFrame();
        requested_ = true;
    }
    // kExitScreenshot (with an error line) when a picture was asked for and
    // none was written, else `status`.
    int Finish(int status, double ranSeconds) const {
        if (path_.empty() || render_.ScreenshotWritten()) return status;
        if (!requested_) {
            char line[160];
            std::snprintf(line, sizeof line,
                          " not taken: the run ended after %.2f s, before --screenshot-after %.2f",
                          ranSeconds, after_);
            fc::Log::Error("Screenshot " + path_ + line);
        }
        return fc::kExitScreenshot;
    }

  private:
    std::string path_;
    double after_ = 0.0;
    fc::RenderSystem& render_;
    fc::ScreenshotFrameRenderer* frameRenderer_ = nullptr;
    bool requested_ = false;
};

// What a headless frame is handed besides its length: the touch player's
// pointer events, as a finger's, and the recording of the run (may be null).
struct HeadlessInput {
    fc::TouchInputBridge& bridge;
    fc::InputRecording* recording = nullptr;

    void BeforeFrame() {
        if (recording != nullptr) recording->BeginPass();
        bridge.Pass();
    }
    void AfterFrame() {
        if (recording != nullptr) recording->MarkFrame(kHeadlessFrame);
    }
};

// Plays the mission with the scripted player for at most `seconds` of game
// time; the run stops at the mission's end. Returns the exit status of the
// run before the screenshot's check.
int PlayHeadless(fc::World& world, fc::AutoplayMode mode, ScreenshotPlan& shot, double seconds,
                 int& frames, HeadlessInput& input) {
    bool attached = false;
    fc::MissionPlayHooks hooks;
    hooks.beforeFrame = [&](double at) {
        input.BeforeFrame();
        shot.BeforeFrame(at);
    };
    hooks.afterFrame = [&] {
        input.AfterFrame();
        if (!attached) attached = AttachAutoPlayer(world, mode, nullptr);
    };
    const fc::MissionPlayResult result = fc::PlayMission(world, seconds, kHeadlessFrame, hooks);
    frames = result.frames;
    if (result.end == fc::MissionEnd::TimeUp) {
        char line[160];
        std::snprintf(line, sizeof line, "Scripted player: no mission end within %.2f s; exiting",
                      seconds);
        fc::Log::Line(line);
        return fc::kExitNotWon;
    }
    const bool won = result.end == fc::MissionEnd::Complete;
    fc::Log::Line(std::string("Scripted player ") + (won ? "won" : "lost") + " after " +
                  std::to_string(frames) + " frames; exiting");
    return won ? fc::kExitOk : fc::kExitNotWon;
}

// Steps the world one fixed frame at a time for `seconds` of game time (with
// the scripted player: plays the mission, as above). Returns the exit status
// of the run before the screenshot's check.
int StepHeadless(fc::World& world, const fc::AppOptions& options, ScreenshotPlan& shot,
                 double seconds, int& frames, HeadlessInput& input) {
    if (options.autoplay != fc::AutoplayMode::Off) {
        return PlayHeadless(world, options.autoplay, shot, seconds, frames, input);
    }
    fc::HeadlessDriver driver(world);
    // Times from the frame count, not a running sum, so they do not drift.
    for (frames = 0; frames * static_cast<double>(kHeadlessFrame) < seconds;) {
        input.BeforeFrame();
        shot.BeforeFrame(frames * static_cast<double>(kHeadlessFrame));
        driver.StepFrames(1, kHeadlessFrame);
        input.AfterFrame();
        ++frames;
    }
    const auto& scenes = world.Scenes().LoadedScenes();
    std::string sceneName = scenes.empty() ? std::string("none") : scenes.front().name;
    char line[160];
    std::snprintf(line, sizeof line, "Ran scene '%s' headless for %d frames (%.2f s); exiting",
                  sceneName.c_str(), frames, seconds);
    fc::Log::Line(line);
    return fc::kExitOk;
}

// Plays every frame of a recording. Returns the exit status of the run
// before the screenshot's check.
int ReplayHeadless(fc::World& world, fc::InputState& input, const fc::InputRecording& replay,
                   ScreenshotPlan& shot, int& frames) {
    frames = static_cast<int>(
        fc::PlayInputRecording(world, input, replay, [&shot](double at) { shot.BeforeFrame(at); }));
    fc::Log::Line("Replayed " + std::to_string(frames) + " recorded frames; exiting");
    return fc::kExitOk;
}

// The world's input, which game code reads (the game systems add it).
fc::InputState& WorldInput(fc::World& world) {
    auto* system = world.GetSystem<fc::InputSystem>();
    return system != nullptr ? system->state : world.AddSystem<fc::InputSystem>().state;
}

// The game time a headless run lasts: --seconds and --frames (of
// kHeadlessFrame each), whichever is shorter, else the mode's default.
double HeadlessRunSeconds(const fc::AppOptions& options) {
    const double byFrames = static_cast<double>(options.frames) * kHeadlessFrame;
    if (options.seconds > 0.0 && options.frames > 0) return std::min(options.seconds, byFrames);
    if (options.seconds > 0.0) return options.seconds;
    if (options.frames > 0) return byFrames;
    return options.autoplay != fc::AutoplayMode::Off ? kDefaultAutoplaySeconds
                                                     : kDefaultHeadlessSeconds;
}

// `renderer` is the offscreen OpenGL renderer when a screenshot was asked
// for and a context could be made, else null (nothing is drawn). The run is
// recorded into `recording`, or plays `replay` instead (either may be null).
int RunHeadless(fc::World& world, const fc::AppOptions& options, fc::Window* offscreen,
                std::unique_ptr<fc::GlRenderer> renderer, fc::InputRecording* recording,
                const fc::InputRecording* replay) {
    world.AddSystem<fc::Application>([](const std::string& address) {
        fc::Log::Line("Headless: not opening " + address);
        return false;
    });
    auto& ui = world.AddSystem<fc::UiSystem>();
    std::unique_ptr<fc::Renderer> backend;
    fc::ScreenshotFrameRenderer* frameRenderer = nullptr;
    if (renderer) {
        auto shotOnly = std::make_unique<fc::ScreenshotFrameRenderer>(std::move(renderer));
        frameRenderer = shotOnly.get();
        backend = std::move(shotOnly);
    } else {
        backend = std::make_unique<fc::NullRenderer>();
    }
    auto& render = world.AddSystem<fc::RenderSystem>(std::move(backend));
    // The interface is laid out and drawn as in a window, so a picture shows the HUD.
    render.AttachLayer(ui.DrawList());
    if (offscreen != nullptr) {
        fc::Vec2 drawable = offscreen->DrawableSize();
        render.SetTargetSize(static_cast<int>(drawable.x), static_cast<int>(drawable.y),
                             offscreen->Size());
        ui.SetWindowSize(offscreen->Size());
    }

    // The interface reads the world's input, which the touch player's
    // events and a replay's reach as a finger's would.
    fc::InputState& input = WorldInput(world);
    input.windowSize = replay != nullptr ? replay->windowSize : ui.WindowSize();
    if (recording != nullptr) recording->windowSize = input.windowSize;
    fc::EventDispatcher dispatcher(input);
    fc::TouchInputBridge bridge(ui, input, dispatcher, recording);
    HeadlessInput frameInput{bridge, recording};

    double seconds = HeadlessRunSeconds(options);
    ScreenshotPlan shot(options, render, frameRenderer);
    int frames = 0;
    int status = replay != nullptr
                     ? ReplayHeadless(world, input, *replay, shot, frames)
                     : StepHeadless(world, options, shot, seconds, frames, frameInput);
    return shot.Finish(status, frames * static_cast<double>(kHeadlessFrame));
}

// The frame-rate cap of a windowed run: --fps, else the stored setting; a
// stored value that is not one of the caps is named and the default used.
int FrameRateCap(const fc::AppOptions& options, const fc::PreferencesStore& prefs) {
    if (options.fps > 0) return options.fps;
    const int stored =
        prefs.ReadInt(fc::prefkeys::kFrameRateCap, fc::prefkeys::kDefaultFrameRateCap);
    if (fc::prefkeys::IsFrameRateCap(stored)) return stored;
    const std::string file = prefs.FilePath().empty() ? "preferences" : prefs.FilePath();
    fc::Log::Error(file + ": " + fc::prefkeys::kFrameRateCap + " " + std::to_string(stored) +
                   " is not 30, 60 or 120; using " +
                   std::to_string(fc::prefkeys::kDefaultFrameRateCap));
    return fc::prefkeys::kDefaultFrameRateCap;
}

void LogPacedRate(int rate) {
    fc::Log::Line(rate > 0 ? "Frame rate capped at " + std::to_string(rate) + " a second"
                           : std::string("Frame rate paced by vertical sync"));
}

// Frames are held to the cap unless vertical sync already paces them at or
// below it.
void PaceFrames(fc::MainLoop& loop, const fc::Window& window, int cap) {
    const int rate = fc::FramePacer::PacedRate(cap, window.VsyncOn(), window.RefreshRate());
    loop.SetFrameRate(rate);
    LogPacedRate(rate);
}

// The rate a cap chosen while running paces at, as PaceFrames decides it
// (named in the log when it changes); -1 until one is chosen.
fc::MainLoop::RateSource FrameRateRequests(const fc::Application& app, const fc::Window& window) {
    return [&app, &window, followed = 0]() mutable {
        const int asked = app.RequestedFrameRate();
        if (asked <= 0) return -1;
        const int rate = fc::FramePacer::PacedRate(asked, window.VsyncOn(), window.RefreshRate());
        if (asked != followed) LogPacedRate(rate);
        followed = asked;
        return rate;
    };
}

// The run is recorded into `recording` when it is not null.
int RunWindowed(fc::World& world, fc::Window& window, std::unique_ptr<fc::GlRenderer> renderer,
                const fc::AppOptions& options, fc::InputRecording* recording) {
    // Order matters: input is pumped before the interface reads it, and the
    // interface fills its layer before the renderer draws.
    fc::Application& app = world.AddSystem<fc::Application>();
    auto& windowSystem = world.AddSystem<fc::WindowSystem>(world, window);
    auto& ui = world.AddSystem<fc::UiSystem>();
    ui.SetInput(&windowSystem.Input());
    auto& render = world.AddSystem<fc::RenderSystem>(std::move(renderer));
    render.AttachLayer(ui.DrawList());
    // A recorded touch player's events go through the window's dispatcher,
    // as a finger's would, so that the recording holds them.
    std::unique_ptr<fc::TouchInputBridge> touch;
    if (recording != nullptr) {
        windowSystem.SetRecording(recording);
        recording->windowSize = windowSystem.Input().windowSize;
        if (options.autoplay == fc::AutoplayMode::Touch) {
            touch = std::make_unique<fc::TouchInputBridge>(ui, windowSystem.Input(),
                                                           windowSystem.Dispatcher(), recording);
        }
    }
    // Scene loads run at the end of a frame: one empty frame loads the
    // start-up scene, the demo is built into it, and the screenshot shows
    // the first frame after that.
    world.Frame(0.0f);
    ScreenshotPlan shot(options, render);
    if (!options.demo) {
        fc::Log::Line(fc::KeyboardControls::HelpLine());
        fc::Log::Line(fc::GamepadControls::HelpLine());
    }

    bool autoPlayerOn = false;
    fc::MainLoop loop(world);
    PaceFrames(loop, window, FrameRateCap(options, world.Prefs()));
    // A cap chosen in the settings holds at once; --fps wins for the run.
    if (options.fps == 0) loop.FollowFrameRate(FrameRateRequests(app, window));
    // The window system pauses the loop and the sound in the background.
    windowSystem.SetMainLoop(&loop);
    long frames = loop.Run(
        [&] {
            if (options.autoplay != fc::AutoplayMode::Off && !autoPlayerOn) {
                autoPlayerOn = AttachAutoPlayer(world, options.autoplay,
                                                touch ? nullptr : &windowSystem.Input());
            }
            shot.BeforeFrame(world.GetTime().realTime);
            const bool goOn = windowSystem.Pump();
            if (touch) touch->Pass();
            return goOn;
        },
        options.seconds, options.frames);
    fc::Log::Line("Window closed after " + std::to_string(frames) + " frames; exiting");
    windowSystem.SetRecording(nullptr);
    return shot.Finish(fc::kExitOk, world.GetTime().realTime);
}

// Reads the --replay file and takes the run's mission, level and seed from
// it; the replay runs headless. False (with the line printed) when the file
// is no recording this game can play.
bool LoadReplay(fc::AppOptions& options, int missionCount, fc::InputRecording& replay) {
    std::string error;
    if (!fc::ReadInputRecording(options.replayFile, replay, error)) {
        std::fprintf(stderr, "forward-cover: %s\n", error.c_str());
        return false;
    }
    if (replay.mission > missionCount) {
        std::fprintf(stderr, "forward-cover: %s: mission: %d is outside 1..%d\n",
                     options.replayFile.c_str(), replay.mission, missionCount);
        return false;
    }
    options.mission = replay.mission;
    options.levelFile = replay.levelFile;
    options.seed = replay.seed;
    options.headless = true;
    return true;
}

// Writes the --record file; false (with the line logged) when it cannot.
bool SaveRecording(const fc::AppOptions& options, int mission, fc::InputRecording& recording) {
    recording.seed = options.seed;
    recording.mission = mission;
    recording.levelFile = options.levelFile;
    std::string error;
    if (fc::WriteInputRecording(options.recordFile, recording, error)) {
        fc::Log::Line("Recorded " + std::to_string(recording.FrameCount()) + " frames to " +
                      options.recordFile);
        return true;
    }
    fc::Log::Error(error);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    fc::AppOptions options;
    std::string error;
    std::vector<std::string> args(argv + 1, argv + argc);
    int missionCount = static_cast<int>(fc::MissionLevelFiles().size());
    if (!fc::ParseAppOptions(args, missionCount, options, error)) {
        std::fprintf(stderr, "forward-cover: %s\n%s", error.c_str(), fc::AppUsage());
        return fc::kExitUsage;
    }
    if (options.showHelp) {
        std::fputs(fc::AppUsage(), stdout);
        return fc::kExitOk;
    }
    fc::InputRecording replay;
    if (!options.replayFile.empty() && !LoadReplay(options, missionCount, replay))
        return fc::kExitUsage;
    if (!options.levelFile.empty() && !CheckLevelFile(options.levelFile)) return fc::kExitUsage;

    // Before the window, so that the level's line is the run's first.
    auto prefs = OpenPreferences(options);
    LogPlayedLevel(options, *prefs);

    // The window goes last: the world's renderer holds objects of its context.
    // Headless runs open an offscreen one only to draw a screenshot.
    std::unique_ptr<fc::GlRenderer> renderer;
    std::unique_ptr<fc::Window> window;
    if (!options.headless || !options.screenshot.empty()) {
        window = OpenWindow(WindowOptionsFor(options), renderer);
    }

    // Held so that it is gone (with whatever it logs on the way) before the
    // state hash, the run's last line, is printed.
    auto world = std::make_unique<fc::World>(options.seed);
    world->SetPrefs(prefs.get());
    // Input, physics, navigation and audio first: the window fills the input
    // system's state, and headless runs mix sound into a loopback device.
    fc::GameSystemsOptions systems;
    bool windowed = window != nullptr && !options.headless;
    systems.audio = windowed ? fc::AudioOutput::Device : fc::AudioOutput::Loopback;
    const int mission = options.mission > 0 ? options.mission
                                            : prefs->ReadInt(fc::prefkeys::kCurrentMission,
                                                             fc::prefkeys::kDefaultMission);
    SetUpScenes(*world, options, systems);
    fc::InputRecording recording;
    fc::InputRecording* record = options.recordFile.empty() ? nullptr : &recording;
    const fc::InputRecording* played = options.replayFile.empty() ? nullptr : &replay;
    int status =
        windowed ? RunWindowed(*world, *window, std::move(renderer), options, record)
                 : RunHeadless(*world, options, window.get(), std::move(renderer), record, played);
    world->MakeCurrent();
    const uint64_t hash = fc::StateHash(*world);
    world.reset();
    if (record != nullptr && !SaveRecording(options, mission, recording)) status = fc::kExitUsage;
    std::printf("%s\n", fc::StateHashLine(hash).c_str());
    std::fflush(stdout);
    return status;
}
