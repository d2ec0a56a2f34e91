// The preferences store: the six operations, kinds, durability across a
// killed process, damaged files and file permissions.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/prefs/PreferencesStore.h"

namespace fc::test {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() {
        Log::SetEcho(false);
        char pattern[] = "/tmp/fc-prefs-XXXXXX";
        folder = mkdtemp(pattern);
    }
    ~PreferencesTest() override { fs::remove_all(folder); }
    std::string DbPath() const { return folder + "/" + PreferencesStore::kFileName; }

    // Runs `body` in a child process and returns its exit code (or -signal).
    template <class F>
    static int InChild(F body) {
        pid_t pid = fork();
        if (pid == 0) {
            body();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    std::string folder;
};

TEST_F(PreferencesTest, OperationsAndKindsInMemoryAndOnDisk) {
    for (bool onDisk : {false, true}) {
        auto store = onDisk ? PreferencesStore::OpenFolder(folder) : PreferencesStore::InMemory();
        EXPECT_FALSE(store->HasKey("TotalCash"));
        EXPECT_EQ(store->ReadInt("TotalCash", 100), 100);
        EXPECT_EQ(store->ReadInt("TotalCash"), 0);
        EXPECT_FLOAT_EQ(store->ReadFloat("MusicVolume", 0.5f), 0.5f);
        store->WriteInt("TotalCash", -250);
        store->WriteFloat("MusicVolume", 0.25f);
        EXPECT_TRUE(store->HasKey("TotalCash"));
        EXPECT_EQ(store->ReadInt("TotalCash", 100), -250);
        EXPECT_FLOAT_EQ(store->ReadFloat("MusicVolume", 0.5f), 0.25f);
        // A key holds one kind; reading it as the other gives the default.
        EXPECT_FLOAT_EQ(store->ReadFloat("TotalCash", 7.0f), 7.0f);
        EXPECT_EQ(store->ReadInt("MusicVolume", 9), 9);
        EXPECT_EQ(store->ReadInt("MusicVolume"), 0);
        store->WriteFloat("TotalCash", 1.5f);  // a write may change the kind
        EXPECT_EQ(store->ReadInt("TotalCash", 3), 3);
        EXPECT_EQ(store->FilePath().empty(), !onDisk);
    }
    auto reopened = PreferencesStore::OpenFolder(folder);
    EXPECT_FLOAT_EQ(reopened->ReadFloat("TotalCash", 0.0f), 1.5f);
    EXPECT_FLOAT_EQ(reopened->ReadFloat("MusicVolume", 0.0f), 0.25f);
}

TEST_F(PreferencesTest, WriteSurvivesKilledProcess) {
    int writer = InChild([&] {
        auto store = PreferencesStore::OpenFolder(folder);
        store->WriteInt("UnlockedMission", 7);
        store->WriteFloat("Sensitivity", 2.5f);
        // No close, no flush: the process dies right after the write returned.
        raise(SIGKILL);
    });
    EXPECT_EQ(writer, -SIGKILL);
    int reader = InChild([&] {
        auto store = PreferencesStore::OpenFolder(folder);
        bool ok = store->ReadInt("UnlockedMission", 1) == 7 &&
                  store->ReadFloat("Sensitivity", 4.0f) == 2.5f;
        _exit(ok ? 0 : 1);
    });
    EXPECT_EQ(reader, 0);
}

TEST_F(PreferencesTest, DamagedFileIsSetAsideAndDefaultsUsed) {
    {
        std::ofstream junk(DbPath(), std::ios::binary);
        junk << "this is not a database, just some bytes of a damaged save........";
    }
    LogCapture log;
    auto store = PreferencesStore::OpenFolder(folder);
    EXPECT_EQ(store->ReadInt("CurrentMission", 1), 1);
    EXPECT_TRUE(log.HasErrorContaining("moved aside"));
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find("preferences.db.damaged-") == 0) ++aside;
    }
    EXPECT_EQ(aside, 1);
    store->WriteInt("CurrentMission", 3);
    EXPECT_EQ(PreferencesStore::OpenFolder(folder)->ReadInt("CurrentMission", 1), 3)
        << "the fresh store works";
}

TEST_F(PreferencesTest, FileIsOwnerOnly) {
    auto store = PreferencesStore::OpenFolder(folder);
    store->WriteInt("showAdspf", 0);
    struct stat st {};
    ASSERT_EQ(stat(DbPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PreferencesTest, UnusableFolderFallsBackToMemory) {
    LogCapture log;
    std::string file = folder + "/plain-file";
    std::ofstream(file) << "x";
    auto store = PreferencesStore::OpenFolder(file + "/sub");
    ASSERT_NE(store, nullptr);
    store->WriteInt("TotalGold", 12);
    EXPECT_EQ(store->ReadInt("TotalGold", 10), 12);
    EXPECT_TRUE(store->FilePath().empty());
    EXPECT_TRUE(log.HasErrorContaining("will not be saved"));
}

}  // namespace
}  // namespace fc::test
