// Two copies of the game started at the same moment on one new, empty
// folder: both come up on the store (neither logs a store set aside, in use
// or unsaved), and what both wrote at start-up is in the file afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferencesStore.h"
#include "tests/support/TempFolder.h"

namespace fc::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 8;
// Words of a log line that mean a copy did not keep its progress on the file.
// A write that met the other copy's lock is logged "not saved ... tried again"
// and kept for a later write or the close: that is waiting, not loss (the
// values read back below show it arrived); a write the close could not
// deliver is loss.
constexpr std::array<const char*, 5> kTrouble = {"damaged", "moved aside", "in use",
                                                 "could not be saved", "will not be saved"};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Forks a copy that waits until the pipe `start` closes, then runs the game headless
// for two seconds on `prefs`, its output going to `output`.
pid_t StartCopy(const int (&start)[2], const std::string& prefs, const std::string& output) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::alarm(120);  // never outlives a stuck test
    ::close(start[1]);
    char c = 0;
    if (::read(start[0], &c, 1) != 0) _exit(90);
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0) _exit(91);
    std::vector<std::string> args = {FC_APP_EXECUTABLE, "--headless", "--prefs-dir", prefs,
                                     "--seconds",       "2"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(FC_APP_EXECUTABLE, argv.data());
    _exit(92);
}

TEST(TwoCopiesStartTest, BothComeUpOnTheStoreOfANewFolderAndKeepTheirWrites) {
    Log::SetEcho(false);
    TempFolder folder;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        const std::string prefs = folder.File("round-" + std::to_string(round) + "/prefs");
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::array<pid_t, 2> copies{};
        std::array<std::string, 2> outputs;
        for (size_t n = 0; n < copies.size(); ++n) {
            outputs[n] = folder.File("round-" + std::to_string(round) + "-copy-" +
                                     std::to_string(n) + ".txt");
            copies[n] = StartCopy(start, prefs, outputs[n]);
        }
        ::close(start[0]);
        ::close(start[1]);  // both go
        for (size_t n = 0; n < copies.size(); ++n) {
            int status = 0;
            ::waitpid(copies[n], &status, 0);
            const std::string output = ReadText(outputs[n]);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "copy " << n << " ended with status " << status << ":\n"
                << output;
            for (const char* word : kTrouble) {
                EXPECT_EQ(output.find(word), std::string::npos) << "copy " << n << ":\n" << output;
            }
        }
        const std::string log = ReadText(prefs + "/forward-cover.log");
        for (const char* word : kTrouble) EXPECT_EQ(log.find(word), std::string::npos) << log;
        for (const auto& entry : fs::directory_iterator(prefs)) {
            EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos)
                << "set aside: " << entry.path();
        }
        LogCapture opened;
        auto store = PreferencesStore::OpenFolder(prefs);
        EXPECT_TRUE(opened.Entries().empty());
        EXPECT_FALSE(store->FilePath().empty());
        // The first start stores the totals and the volumes.
        EXPECT_EQ(store->ReadInt("TotalCash", -1), 100);
        EXPECT_EQ(store->ReadInt("TotalGold", -1), 10);
        EXPECT_FLOAT_EQ(store->ReadFloat("MusicVolume", -1.0f), 0.5f);
        EXPECT_FLOAT_EQ(store->ReadFloat("SoundVolume", -1.0f), 0.5f);
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace fc::test
