// The preferences store: the six operations, kinds, durability across a
// killed process, damaged files, locks held by other processes, folders that
// cannot be written, several copies at once, stored values of the wrong kind
// and file permissions.
//
// Tests that need modes to bite (a read-only folder) run those steps as an
// unprivileged user when the tests run as root, since root ignores modes: the
// process drops its effective ids for the step and takes them back after.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferencesStore.h"

namespace fc::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kUnprivileged = 65534;
constexpr const char* kCannotDropRoot =
    "running as root without the right to change its effective user, so folder modes "
    "cannot be made to apply";

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFFu;
}

// Runs `sql` on the file directly, as another program would; "" or the error.
std::string ExecSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
    } else {
        char* message = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            error = message != nullptr ? message : "failed";
        }
        sqlite3_free(message);
    }
    sqlite3_close(db);
    return error;
}

// While alive, the process runs with an unprivileged effective user and group
// if it is root (and unchanged otherwise).
class Unprivileged {
  public:
    Unprivileged() : wasRoot_(::geteuid() == 0) {
        if (wasRoot_) ok_ = ::setegid(kUnprivileged) == 0 && ::seteuid(kUnprivileged) == 0;
    }
    ~Unprivileged() {
        if (!wasRoot_) return;
        int user = ::seteuid(0);  // the real user is still root, so this always works
        int group = ::setegid(0);
        (void)user;
        (void)group;
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;
    // False when root could not drop its ids (the modes would not bite).
    bool Ok() const { return ok_; }

  private:
    bool wasRoot_;
    bool ok_ = true;
};

// A separate process that takes and lets go of a lock on the store through
// SQLite on command. Forked before the test opens the store, so the child
// shares no SQLite state with this process.
class LockingChild {
  public:
    LockingChild(std::string path, std::string lockSql, std::string unlockSql) {
        int toChild[2];
        int toParent[2];
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            ::alarm(30);  // never outlives a stuck test
            Serve(path, lockSql, unlockSql, toChild[0], toParent[1]);
            _exit(0);
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        command_ = toChild[1];
        reply_ = toParent[0];
    }
    ~LockingChild() {
        if (command_ >= 0) ::close(command_);
        if (reply_ >= 0) ::close(reply_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    LockingChild(const LockingChild&) = delete;
    LockingChild& operator=(const LockingChild&) = delete;

    // True once the child holds the lock.
    bool Lock() { return Ask('L'); }
    // True once the child has let go of it and closed the file.
    bool Unlock() { return Ask('U'); }

  private:
    bool Ask(char c) {
        char answer = 0;
        return command_ >= 0 && ::write(command_, &c, 1) == 1 && ::read(reply_, &answer, 1) == 1 &&
               answer == '0';
    }
    static void Serve(const std::string& path, const std::string& lockSql,
                      const std::string& unlockSql, int in, int out) {
        sqlite3* db = nullptr;
        char c = 0;
        while (::read(in, &c, 1) == 1) {
            bool ok = true;
            if (c == 'L') {
                ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
                         SQLITE_OK &&
                     sqlite3_exec(db, lockSql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
            } else {
                ok = unlockSql.empty() ||
                     sqlite3_exec(db, unlockSql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
                ok = sqlite3_close(db) == SQLITE_OK && ok;
                db = nullptr;
            }
            char answer = ok ? '0' : '1';
            if (::write(out, &answer, 1) != 1) break;
        }
    }
    pid_t pid_ = -1;
    int command_ = -1;
    int reply_ = -1;
};

class PreferencesTest : public ::testing::Test {
  protected:
    PreferencesTest() {
        Log::SetEcho(false);
        char pattern[] = "/tmp/fc-prefs-XXXXXX";
        folder = mkdtemp(pattern);
    }
    ~PreferencesTest() override {
        ::chmod(folder.c_str(), 0700);
        fs::remove_all(folder);
    }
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
    // Hands the test folder to the unprivileged user when running as root.
    void GiveFolderAway() const {
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(folder.c_str(), kUnprivileged, kUnprivileged), 0);
        }
    }
    // A store with a little progress, closed again.
    void SeedStore() const {
        auto store = PreferencesStore::OpenFolder(folder);
        ASSERT_FALSE(store->FilePath().empty());
        store->WriteInt("TotalCash", 250);
        store->WriteFloat("MusicVolume", 0.25f);
    }
    std::set<std::string> Listing() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    int CountSetAside() const {
        int aside = 0;
        for (const std::string& name : Listing())
            aside += name.find(".damaged-") != std::string::npos;
        return aside;
    }
    static size_t CountErrors(const LogCapture& log) {
        size_t n = 0;
        for (const LogEntry& e : log.Entries()) n += e.isError;
        return n;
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

// Each kind of damage: the file is moved aside with its bytes, the run starts
// from defaults on a fresh store that works.
TEST_F(PreferencesTest, DamagedFileIsSetAsideAndDefaultsUsed) {
    enum class Damage { TextBytes, HeaderThenJunk, TablePageOverwritten };
    const struct {
        const char* name;
        Damage damage;
    } cases[] = {
        {"text bytes", Damage::TextBytes},
        {"a database header followed by junk", Damage::HeaderThenJunk},
        {"the table's page overwritten", Damage::TablePageOverwritten},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directory(folder);
        if (c.damage == Damage::TextBytes) {
            WriteBytes(DbPath(),
                       "this is not a database, just some bytes of a damaged save........");
        } else if (c.damage == Damage::HeaderThenJunk) {
            WriteBytes(DbPath(), std::string("SQLite format 3\0", 16) + std::string(8192, '\x5a'));
        } else {
            SeedStore();
            std::string bytes = ReadBytes(DbPath());
            ASSERT_GE(bytes.size(), 8192u);
            bytes.replace(4096, 4096, std::string(4096, '\xff'));  // page 2 is the table's root
            WriteBytes(DbPath(), bytes);
        }
        const std::string damaged = ReadBytes(DbPath());
        LogCapture log;
        auto store = PreferencesStore::OpenFolder(folder);
        EXPECT_EQ(store->ReadInt("CurrentMission", 1), 1);
        EXPECT_EQ(store->ReadInt("TotalCash", 100), 100);
        EXPECT_TRUE(log.HasErrorContaining("moved aside"));
        ASSERT_EQ(CountSetAside(), 1);
        for (const std::string& name : Listing()) {
            if (name.find(".damaged-") != std::string::npos &&
                name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
                EXPECT_EQ(ReadBytes(folder + "/" + name), damaged) << "kept as it was";
            }
        }
        store->WriteInt("CurrentMission", 3);
        EXPECT_FALSE(store->FilePath().empty());
        store.reset();
        EXPECT_EQ(PreferencesStore::OpenFolder(folder)->ReadInt("CurrentMission", 1), 3)
            << "the fresh store works";
    }
}

// A damaged file that cannot be renamed is left untouched; the log says so.
TEST_F(PreferencesTest, DamagedFileThatCannotBeMovedIsLeftAsItIs) {
    GiveFolderAway();
    const std::string junk = "not a database at all, and the folder is read-only.............";
    {
        Unprivileged user;
        if (!user.Ok()) GTEST_SKIP() << kCannotDropRoot;
        WriteBytes(DbPath(), junk);
        ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
        LogCapture log;
        auto store = PreferencesStore::OpenFolder(folder);
        EXPECT_TRUE(log.HasErrorContaining("could not be moved aside"));
        EXPECT_FALSE(log.HasErrorContaining("moved aside to"));
        EXPECT_TRUE(store->FilePath().empty());
        store->WriteInt("TotalGold", 12);
        EXPECT_EQ(store->ReadInt("TotalGold", 10), 12) << "the run goes on in memory";
        EXPECT_EQ(store->ReadInt("TotalCash", 100), 100);
        ::chmod(folder.c_str(), 0700);
    }
    EXPECT_EQ(Listing(), std::set<std::string>{PreferencesStore::kFileName});
    EXPECT_EQ(ReadBytes(DbPath()), junk);
}

// Another process holds the store in exclusive mode: nothing can be read, so
// the run uses defaults in memory; the file is not renamed, and once the other
// process lets go every value, its own write included, is there.
TEST_F(PreferencesTest, StoreHeldExclusivelyByAnotherProcessIsNotRenamed) {
    SeedStore();
    LockingChild other(DbPath(),
                       "PRAGMA locking_mode=EXCLUSIVE;"
                       "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('ChildWrote', 0, 5)",
                       "");
    ASSERT_TRUE(other.Lock());
    {
        LogCapture log;
        auto store = PreferencesStore::OpenFolder(folder);
        EXPECT_TRUE(store->FilePath().empty());
        EXPECT_EQ(store->ReadInt("TotalCash", 100), 100);
        EXPECT_EQ(CountErrors(log), 1u);
        EXPECT_TRUE(log.HasErrorContaining("in use by another copy"));
        store->WriteInt("TotalCash", 999);
        EXPECT_EQ(store->ReadInt("TotalCash", 100), 999) << "kept in memory for the run";
        EXPECT_EQ(CountSetAside(), 0);
    }
    ASSERT_TRUE(other.Unlock());
    LogCapture log;
    auto store = PreferencesStore::OpenFolder(folder);
    EXPECT_EQ(CountErrors(log), 0u);
    EXPECT_EQ(store->ReadInt("TotalCash", 100), 250);
    EXPECT_FLOAT_EQ(store->ReadFloat("MusicVolume", 0.5f), 0.25f);
    EXPECT_EQ(store->ReadInt("ChildWrote", 0), 5);
    EXPECT_EQ(CountSetAside(), 0);
}

// Another process holds the write lock: the store opens and reads as usual; a
// write meanwhile fails (logged, kept in memory) and reaches the file with the
// next write, or when the store closes.
TEST_F(PreferencesTest, WriteWhileAnotherProcessWritesIsSavedLater) {
    SeedStore();
    LockingChild other(DbPath(),
                       "BEGIN IMMEDIATE;"
                       "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('ChildWrote', 0, 5)",
                       "ROLLBACK");
    ASSERT_TRUE(other.Lock());
    auto store = PreferencesStore::OpenFolder(folder);
    EXPECT_FALSE(store->FilePath().empty());
    EXPECT_EQ(store->ReadInt("TotalCash", 100), 250);
    {
        LogCapture log;
        store->WriteInt("TotalCash", 300);
        EXPECT_TRUE(log.HasErrorContaining("'TotalCash' not saved"));
        EXPECT_EQ(store->ReadInt("TotalCash", 100), 300);
    }
    ASSERT_TRUE(other.Unlock());
    store->WriteInt("TotalGold", 12);  // saves the earlier one too
    EXPECT_EQ(PreferencesStore::OpenFolder(folder)->ReadInt("TotalCash", 100), 300);

    ASSERT_TRUE(other.Lock());
    store->WriteFloat("Sensitivity", 2.0f);
    ASSERT_TRUE(other.Unlock());
    store.reset();  // saved on closing
    auto reopened = PreferencesStore::OpenFolder(folder);
    EXPECT_EQ(reopened->ReadInt("TotalGold", 10), 12);
    EXPECT_FLOAT_EQ(reopened->ReadFloat("Sensitivity", 4.0f), 2.0f);
    EXPECT_FALSE(reopened->HasKey("ChildWrote")) << "the other process rolled back";
    EXPECT_EQ(CountSetAside(), 0);
}

// A store that cannot be written keeps its progress readable for the run;
// changes stay in memory and nothing in the folder is renamed or re-moded.
TEST_F(PreferencesTest, UnwritableStoreKeepsItsProgressReadable) {
    const struct {
        const char* name;
        unsigned folderMode;
        unsigned fileMode;
        bool othersFolder;  // made by root, opened by the unprivileged user
    } cases[] = {
        {"read-only folder", 0500, 0600, false},
        {"read-only folder and file", 0500, 0400, false},
        {"read-only file", 0700, 0400, false},
        {"someone else's folder", 0755, 0644, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.othersFolder && ::geteuid() != 0) {
            std::cout << "[   NOTE   ] '" << c.name
                      << "' needs root to make the folder; left out\n";
            continue;
        }
        fs::remove_all(folder);
        fs::create_directory(folder);
        if (!c.othersFolder) GiveFolderAway();
        {
            std::unique_ptr<Unprivileged> user;
            if (!c.othersFolder) user = std::make_unique<Unprivileged>();
            if (user && !user->Ok()) GTEST_SKIP() << kCannotDropRoot;
            SeedStore();
            ASSERT_EQ(::chmod(DbPath().c_str(), c.fileMode), 0);
            ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        }
        const std::set<std::string> before = Listing();
        {
            Unprivileged user;
            if (!user.Ok()) GTEST_SKIP() << kCannotDropRoot;
            LogCapture log;
            auto store = PreferencesStore::OpenFolder(folder);
            EXPECT_EQ(store->ReadInt("TotalCash", 100), 250);
            EXPECT_FLOAT_EQ(store->ReadFloat("MusicVolume", 0.5f), 0.25f);
            EXPECT_TRUE(store->FilePath().empty());
            EXPECT_EQ(CountErrors(log), 1u);
            EXPECT_TRUE(log.HasErrorContaining("its progress is read"));
            store->WriteInt("TotalCash", 300);
            EXPECT_EQ(store->ReadInt("TotalCash", 100), 300) << "the run's changes are kept";
        }
        EXPECT_EQ(ModeOf(folder), c.folderMode);
        EXPECT_EQ(ModeOf(DbPath()), c.fileMode);
        EXPECT_EQ(CountSetAside(), 0);
        if (c.folderMode == 0500) {
            EXPECT_EQ(Listing(), before);
        }
        ::chmod(folder.c_str(), 0700);
        EXPECT_EQ(PreferencesStore::OpenFolder(folder)->ReadInt("TotalCash", 100), 250);
    }
}

TEST_F(PreferencesTest, FileIsOwnerOnly) {
    auto store = PreferencesStore::OpenFolder(folder);
    store->WriteInt("showAdspf", 0);
    struct stat st {};
    ASSERT_EQ(stat(DbPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PreferencesTest, CreatedFoldersAndLogAreOwnerOnly) {
    const std::string nested = folder + "/new/data";
    auto store = PreferencesStore::OpenFolder(nested);
    ASSERT_FALSE(store->FilePath().empty());
    store->WriteInt("showAdspf", 0);
    EXPECT_EQ(ModeOf(folder + "/new"), 0700u);
    EXPECT_EQ(ModeOf(nested), 0700u);
    EXPECT_EQ(ModeOf(nested + "/" + PreferencesStore::kFileName), 0600u);
    ASSERT_TRUE(Log::SetFile(nested + "/forward-cover.log"));
    Log::SetFile("");
    EXPECT_EQ(ModeOf(nested + "/forward-cover.log"), 0600u);
}

// The game never re-modes what it did not create: the given folder, the store
// and the log keep whatever modes they had, across a run that writes.
TEST_F(PreferencesTest, ExistingModesAreLeftAlone) {
    const struct {
        unsigned folderMode;
        unsigned fileMode;
    } cases[] = {{0755, 0644}, {0777, 0666}, {0750, 0640}, {0711, 0604}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::oct << c.folderMode << " " << c.fileMode);
        fs::remove_all(folder);
        fs::create_directory(folder);
        SeedStore();
        const std::string logFile = folder + "/forward-cover.log";
        WriteBytes(logFile, "earlier run\n");
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        ASSERT_EQ(::chmod(DbPath().c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(logFile.c_str(), c.fileMode), 0);
        {
            auto store = PreferencesStore::OpenFolder(folder);
            ASSERT_TRUE(Log::SetFile(logFile));
            store->WriteInt("TotalCash", 300);
            EXPECT_EQ(ModeOf(DbPath() + "-wal"), c.fileMode) << "journal files follow the store";
            Log::SetFile("");
        }
        EXPECT_EQ(ModeOf(folder), c.folderMode);
        EXPECT_EQ(ModeOf(DbPath()), c.fileMode);
        EXPECT_EQ(ModeOf(logFile), c.fileMode);
        EXPECT_EQ(PreferencesStore::OpenFolder(folder)->ReadInt("TotalCash", 100), 300);
    }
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

// Rows written by another program or an older build: a value the game cannot
// use as its kind reads as the default (never 0 for a volume), counts as
// absent, is named in the log, and the next write replaces it.
TEST_F(PreferencesTest, StoredValueOfTheWrongKindReadsAsTheDefault) {
    const struct {
        const char* key;
        const char* kind;
        const char* value;
        bool usable;
        int asInt;
        float asFloat;
    } cases[] = {
        {"MusicVolume", "1", "'loud'", false, 0, 0},
        {"SoundVolume", "1", "'0.3'", false, 0, 0},
        {"Sensitivity", "1", "1e300", false, 0, 0},
        {"Infinite", "1", "9e999", false, 0, 0},
        {"TotalCash", "0", "'abc'", false, 0, 0},
        {"TotalGold", "0", "'12'", false, 0, 0},
        {"UnlockedMission", "0", "2.5", false, 0, 0},
        {"CurrentGun", "0", "4294967298", false, 0, 0},
        {"Blob", "0", "x'0102'", false, 0, 0},
        {"TextKind", "'int'", "3", false, 0, 0},
        {"UnknownKind", "7", "3", false, 0, 0},
        {"Guns0", "0", "2147483647", true, 2147483647, 0},
        {"Lowest", "0", "-2147483648", true, -2147483647 - 1, 0},
        {"WholeFloat", "1", "3", true, 0, 3.0f},
        {"FloatMax", "1", "3.4028234663852886e38", true, 0, 3.4028234663852886e38f},
    };
    SeedStore();
    std::string sql;
    for (const auto& c : cases) {
        sql += std::string("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('") + c.key +
               "', " + c.kind + ", " + c.value + ");";
    }
    ASSERT_EQ(ExecSql(DbPath(), sql), "");
    LogCapture log;
    auto store = PreferencesStore::OpenFolder(folder);
    EXPECT_FALSE(store->FilePath().empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        bool isInt = std::string(c.kind) == "0";
        EXPECT_EQ(store->HasKey(c.key), c.usable);
        EXPECT_EQ(store->ReadInt(c.key, 77), c.usable && isInt ? c.asInt : 77);
        EXPECT_EQ(store->ReadInt(c.key), c.usable && isInt ? c.asInt : 0);
        EXPECT_FLOAT_EQ(store->ReadFloat(c.key, 0.5f), c.usable && !isInt ? c.asFloat : 0.5f);
        int lines = 0;
        for (const LogEntry& e : log.Entries()) {
            lines += e.isError && e.text.find(DbPath()) != std::string::npos &&
                     e.text.find(std::string("'") + c.key + "'") != std::string::npos;
        }
        EXPECT_EQ(lines, c.usable ? 0 : 1) << "one line naming the file and the key";
    }
    EXPECT_EQ(store->ReadInt("TotalCash", 100), 100) << "the seeded value was replaced by text";
    store->WriteFloat("MusicVolume", 0.75f);
    store.reset();
    EXPECT_FLOAT_EQ(PreferencesStore::OpenFolder(folder)->ReadFloat("MusicVolume", 0.5f), 0.75f);
}

// Eight copies of the game started at once on a folder that does not exist
// yet: every copy comes up on the file, nothing is renamed, nothing is lost.
TEST_F(PreferencesTest, EightCopiesStartingAtOnceOnANewFolderKeepEverything) {
    constexpr int kCopies = 8;
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const std::string fresh = folder + "/round-" + std::to_string(round) + "/prefs";
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> copies;
        for (int n = 0; n < kCopies; ++n) {
            pid_t pid = ::fork();
            if (pid == 0) {
                ::close(start[1]);
                ::alarm(30);
                char c;
                if (::read(start[0], &c, 1) != 0) _exit(3);  // all start when the pipe closes
                std::unique_ptr<PreferencesStore> store;
                size_t openErrors = 0;
                {
                    LogCapture log;
                    store = PreferencesStore::OpenFolder(fresh);
                    openErrors = CountErrors(log);
                    for (const LogEntry& e : log.Entries()) {
                        std::cerr << "copy " << n << ": " << e.text << "\n";
                    }
                }
                bool onFile = !store->FilePath().empty();
                // Under this much contention a write may wait out its lock; it
                // is then saved by the store's close, which the parent checks.
                store->WriteInt("Copy" + std::to_string(n), n + 1);
                store.reset();
                _exit(!onFile ? 1 : openErrors != 0 ? 2 : 0);
            }
            copies.push_back(pid);
        }
        ::close(start[0]);
        ::close(start[1]);
        for (pid_t pid : copies) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "a copy "
                << (WIFEXITED(status) && WEXITSTATUS(status) == 1 ? "came up in memory"
                                                                  : "logged an error");
        }
        auto store = PreferencesStore::OpenFolder(fresh);
        for (int n = 0; n < kCopies; ++n) {
            EXPECT_EQ(store->ReadInt("Copy" + std::to_string(n), 0), n + 1);
        }
        for (const auto& entry : fs::directory_iterator(fresh)) {
            EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos);
        }
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace fc::test
