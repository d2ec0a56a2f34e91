#pragma once
// Runs the forward-cover executable (FC_APP_EXECUTABLE) as a player or a
// script runs it, with its own --prefs-dir in a scratch folder, and collects
// its exit status and everything it prints.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

extern char** environ;

namespace fc::test {

struct RunResult {
    int status = -1;     // exit status; 128 + signal when killed by one
    std::string output;  // standard output and standard error together
};

// This process's environment for the game. A run that draws through the
// software OpenGL driver has the driver unloaded with its context, and a
// sanitizer build's leak check then reports the driver's own start-up
// allocations as lost (in an unknown module, so no suppression can name
// them; unwinding fully to find them deadlocks in the unwinder). Those runs
// go without the leak check; every other run keeps it.
inline std::vector<std::string> GameEnvironment(bool drawsWithOpenGl) {
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=";
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        if (entry.rfind(asan, 0) == 0) {
            asan = entry + ":";
        } else {
            env.push_back(entry);
        }
    }
    if (drawsWithOpenGl) asan += "detect_leaks=0";
    if (asan.back() != '=') env.push_back(asan);
    return env;
}

inline std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& t : texts) pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Waits for the game to end; a game still running after kHangSeconds is
// taken as hung, killed and reported (the suite must not hang with it).
inline constexpr int kHangSeconds = 120;
inline bool WaitForExit(pid_t pid, int& wait) {
    for (int waited = 0; waited < kHangSeconds * 100; ++waited) {
        pid_t done = waitpid(pid, &wait, WNOHANG);
        if (done == pid) return true;
        if (done < 0) {
            ADD_FAILURE() << "lost the game's process";
            return false;
        }
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &wait, 0);
    ADD_FAILURE() << "the game did not end within " << kHangSeconds << " s; killed";
    return false;
}

// Starts the game with `args` (after its own --prefs-dir in `folder`),
// waits for it and collects its output.
inline RunResult RunGame(const std::vector<std::string>& args, bool drawsWithOpenGl,
                         const TempFolder& folder) {
    RunResult result;
    std::string outputPath = folder.File("output.txt");
    std::vector<std::string> all = {FC_APP_EXECUTABLE, "--prefs-dir", folder.File("prefs")};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = Pointers(all);
    std::vector<std::string> env = GameEnvironment(drawsWithOpenGl);
    std::vector<char*> envp = Pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, FC_APP_EXECUTABLE, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << FC_APP_EXECUTABLE << ": error " << spawned;
        return result;
    }
    int wait = 0;
    if (WaitForExit(pid, wait)) {
        result.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
    }
    std::ifstream in(outputPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    result.output = text.str();
    return result;
}

}  // namespace fc::test
