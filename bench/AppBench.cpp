// App/ColdStart: the game executable started as a player starts it, each
// iteration one process, timed from its spawn to the end of its first frame
// of the start-up scene, in a window on the offscreen video driver. The run
// is `--frames 1`: the main loop ends right after that frame and the game
// prints "Window closed after 1 frames" before it tears anything down, so
// the moment that line arrives on the pipe is the figure (the teardown is
// reported apart). The preferences folder exists already (one unmeasured
// start makes it), as on every start but a player's first.
// Counters:
//   exit_ms          spawn to the process's exit, teardown included [ms]
//   rss_windowed_mb  peak resident memory of mission 1 played for 5 s in a
//                    window on the offscreen driver (paced at 60) [MB]
//   rss_headless_mb  the same 5 s headless: no OpenGL, the null renderer [MB]
//   driver_mb        their difference: the OpenGL driver (with its shader
//                    compiler) and what the game gives it [MB]
//   driver_share     driver_mb over rss_windowed_mb
// Skipped without an offscreen OpenGL context.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kFirstFrameDone = "Window closed after 1 frames";

struct ChildRun {
    bool started = false;
    int status = -1;            // exit status; 128 + signal when killed by one
    std::string output;         // standard output and standard error together
    double markerSeconds = -1;  // spawn to the arrival of `marker`; -1: never came
    double exitSeconds = 0;     // spawn to exit
    double peakRssMb = 0;       // the child's own peak resident memory
};

// This process's environment with the offscreen video driver forced.
std::vector<std::string> OffscreenEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        if (entry.rfind("SDL_VIDEODRIVER=", 0) != 0) env.push_back(entry);
    }
    env.push_back("SDL_VIDEODRIVER=offscreen");
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& t : texts) pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs the game with `args` to its end, reading its output as it comes so
// the moment `marker` arrives is known. The child's own rusage (wait4)
// gives its peak memory, unmixed with earlier children.
ChildRun RunGame(std::vector<std::string> args, const std::string& marker) {
    ChildRun run;
    args.insert(args.begin(), FC_APP_EXECUTABLE);
    std::vector<char*> argv = Pointers(args);
    std::vector<std::string> env = OffscreenEnvironment();
    std::vector<char*> envp = Pointers(env);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, FC_APP_EXECUTABLE, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return run;
    }
    run.started = true;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        run.output.append(buffer, static_cast<size_t>(got));
        if (run.markerSeconds < 0 && run.output.find(marker) != std::string::npos)
            run.markerSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    close(pipeFds[0]);
    int wait = 0;
    rusage usage{};
    if (wait4(pid, &wait, 0, &usage) == pid) {
        run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
    }
    run.exitSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
    return run;
}

bool HadNoOpenGl(const ChildRun& run) {
    return run.output.find("No window (") != std::string::npos ||
           run.output.find("No OpenGL renderer (") != std::string::npos;
}

// A preferences folder of this case's own, removed with it.
struct PrefsFolder {
    std::string path;
    PrefsFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fc-bench-app-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~PrefsFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

// Peak memory of mission 1 for 5 s in a window and headless; false (with
// the case skipped) when a run fails.
bool MeasureMissionMemory(benchmark::State& state, const std::string& prefs) {
    const std::vector<std::string> mission = {"--prefs-dir", prefs,       "--mission",
                                              "1",           "--seconds", "5"};
    ChildRun windowed = RunGame(mission, "Window closed after");
    std::vector<std::string> headlessArgs = mission;
    headlessArgs.push_back("--headless");
    ChildRun headless = RunGame(headlessArgs, "headless for");
    if (windowed.status != 0 || windowed.markerSeconds < 0 || headless.status != 0) {
        state.SkipWithError(
            ("a mission run failed:\n" + windowed.output + headless.output).c_str());
        return false;
    }
    const double driver = windowed.peakRssMb - headless.peakRssMb;
    state.counters["rss_windowed_mb"] = windowed.peakRssMb;
    state.counters["rss_headless_mb"] = headless.peakRssMb;
    state.counters["driver_mb"] = driver;
    state.counters["driver_share"] = driver / windowed.peakRssMb;
    return true;
}

void ColdStart(benchmark::State& state) {
    PrefsFolder prefs;
    if (prefs.path.empty()) {
        state.SkipWithError("no temporary folder for the preferences");
        return;
    }
    const std::vector<std::string> args = {"--prefs-dir", prefs.path, "--frames", "1"};
    ChildRun first = RunGame(args, kFirstFrameDone);  // makes the store; not measured
    if (!first.started || HadNoOpenGl(first) || first.markerSeconds < 0 || first.status != 0) {
        state.SkipWithError(
            ("no first frame in a window on the offscreen driver:\n" + first.output).c_str());
        return;
    }
    double exitSum = 0.0;
    bool failed = false;
    for (auto _ : state) {
        ChildRun run = RunGame(args, kFirstFrameDone);
        if (run.markerSeconds < 0 || run.status != 0) {
            state.SkipWithError(
                ("the start did not reach its first frame:\n" + run.output).c_str());
            failed = true;
            break;
        }
        state.SetIterationTime(run.markerSeconds);
        exitSum += run.exitSeconds;
    }
    if (failed) return;
    state.counters["exit_ms"] = 1000.0 * exitSum / static_cast<double>(state.iterations());
    MeasureMissionMemory(state, prefs.path);
}
BENCHMARK(ColdStart)
    ->Name("App/ColdStart")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

}  // namespace
