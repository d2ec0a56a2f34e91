#include "engine/prefs/PreferencesStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"

namespace fc {

namespace {

// Start-up waits this long in all for another copy of the game to let go of
// the store (its own open, a long write) before giving up on writing it.
constexpr int kOpenWaitMs = 1000;
// A write in the game loop waits at most this long for the lock: a frame may
// drop, but the game never freezes behind another copy.
constexpr int kWriteWaitMs = 100;
constexpr int kRetryPauseMs = 10;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

int Primary(int rc) {
    return rc & 0xff;
}
bool IsDamage(int rc) {
    return Primary(rc) == SQLITE_CORRUPT || Primary(rc) == SQLITE_NOTADB;
}
// Another connection holds the store; waiting may help.
bool IsBusy(int rc) {
    return Primary(rc) == SQLITE_BUSY || Primary(rc) == SQLITE_LOCKED ||
           Primary(rc) == SQLITE_PROTOCOL;
}

int Exec(sqlite3* db, const char* sql, std::string& whyNot) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) whyNot = message != nullptr ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc;
}

// Runs a statement that yields at most one text row; `row` gets its first column.
int QueryText(sqlite3* db, const char* sql, std::string& row, std::string& whyNot) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(stmt, 0) : nullptr;
        row = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) whyNot = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return rc;
}

int TableExists(sqlite3* db, bool& exists, std::string& whyNot) {
    std::string row;
    int rc = QueryText(
        db, "SELECT 'yes' FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", row, whyNot);
    exists = row == "yes";
    return rc;
}

// A damaged page can still open; the quick check is what finds it.
int QuickCheck(sqlite3* db, std::string& whyNot) {
    std::string verdict;
    int rc = QueryText(db, "PRAGMA quick_check(1)", verdict, whyNot);
    if (rc != SQLITE_OK || verdict == "ok") return rc;
    whyNot = "integrity check failed: " + verdict;
    return SQLITE_CORRUPT;
}

// Creates each missing folder of `folder` owner-only; existing ones keep their
// mode. mkdir reports EEXIST before any permission or read-only error.
bool CreateFolders(const std::string& folder, std::string& whyNot) {
    std::filesystem::path partial;
    for (const std::filesystem::path& part : std::filesystem::path(folder)) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            whyNot = partial.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        whyNot = "not a folder";
        return false;
    }
    return true;
}

// Creates the file owner-only so that SQLite (which would make it 0644) never
// does; an existing file is left as it is. 0, or the errno of the failure.
int CreateOwnerOnlyFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);  // nothing else of this process has the new file open, so no lock is lost
        return 0;
    }
    int err = errno;
    struct stat st {};
    return err == EEXIST || ::stat(path.c_str(), &st) == 0 ? 0 : err;
}

std::uint64_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

std::string DatedAsideName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path + ".damaged-" + stamp;
    std::string candidate = base;
    for (int n = 1; std::filesystem::exists(candidate); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

// Moves the journal files of a file that was moved aside after it; false
// (with the file and reason) when one stays behind, since a fresh store beside
// an old journal would read that journal.
bool MoveJournalsAside(const std::string& path, const std::string& aside, std::string& whyNot) {
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string from = path + suffix;
        if (::rename(from.c_str(), (aside + suffix).c_str()) != 0 && errno != ENOENT) {
            whyNot = "'" + from + "' (" + std::strerror(errno) + ")";
            return false;
        }
    }
    return true;
}

// A file name as a URI path: everything but unreserved characters and '/' escaped.
std::string UriEscaped(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// A stored key as it may appear in a log line: at most 64 printable characters.
std::string Printable(std::string_view key) {
    std::string out;
    for (char c : key.substr(0, 64)) out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    if (key.size() > 64) out += "...";
    return out;
}

const char* TypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real number";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "null";
    }
}

}  // namespace

std::unique_ptr<PreferencesStore> PreferencesStore::InMemory() {
    return std::unique_ptr<PreferencesStore>(new PreferencesStore());
}

std::unique_ptr<PreferencesStore> PreferencesStore::OpenFolder(const std::string& folder) {
    std::unique_ptr<PreferencesStore> store(new PreferencesStore());
    std::string whyNot;
    if (!CreateFolders(folder, whyNot)) {
        Log::Error("Preferences folder '" + folder + "' could not be created (" + whyNot +
                   "); progress of this run will not be saved");
        return store;
    }
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    std::uint64_t inode = 0;
    int rc = store->OpenWithRetry(path, inode, whyNot);
    if (rc == SQLITE_OK) return store;
    if (IsDamage(rc)) {
        store->OpenAfterDamage(path, inode, whyNot);
    } else {
        store->KeepInMemory(path, rc, whyNot);
    }
    return store;
}

// Copies starting at once race to create the file, switch it to WAL and make
// the table; SQLite answers some of those races with an immediate SQLITE_BUSY
// (it will not wait where waiting could deadlock), so the whole open is tried
// again until the start-up wait is used up.
int PreferencesStore::OpenWithRetry(const std::string& path, std::uint64_t& inode,
                                    std::string& whyNot) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kOpenWaitMs);
    for (;;) {
        if (int err = CreateOwnerOnlyFile(path); err != 0) {
            whyNot = std::strerror(err);
            return SQLITE_CANTOPEN;
        }
        inode = InodeOf(path);
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        int rc =
            OpenForWriting(path, static_cast<int>(std::max<long long>(left.count(), 1)), whyNot);
        if (!IsBusy(rc) || Clock::now() >= deadline) return rc;
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryPauseMs));
    }
}

int PreferencesStore::OpenForWriting(const std::string& path, int waitMs, std::string& whyNot) {
    CloseDatabase();
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) whyNot = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, waitMs);
        rc = Exec(db_, "PRAGMA journal_mode=WAL", whyNot);
    }
    if (rc == SQLITE_OK) rc = Exec(db_, "PRAGMA synchronous=FULL", whyNot);
    if (rc == SQLITE_OK) rc = EnsureSchema(whyNot);
    if (rc == SQLITE_OK) rc = QuickCheck(db_, whyNot);
    // Checked after the quick check, so that a damaged read-only file is still
    // found damaged, and before reading, which the snapshot then does once.
    if (rc == SQLITE_OK && sqlite3_db_readonly(db_, "main") == 1) {
        rc = SQLITE_READONLY;
        whyNot = "the file is read-only";
    }
    if (rc == SQLITE_OK) rc = LoadAll(path, whyNot);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr);
        if (rc != SQLITE_OK) whyNot = sqlite3_errmsg(db_);
    }
    if (rc != SQLITE_OK) {
        CloseDatabase();
        return rc;
    }
    sqlite3_busy_timeout(db_, kWriteWaitMs);
    path_ = path;
    return SQLITE_OK;
}

// Only a store without the table takes the write lock: the lock is taken
// first (BEGIN IMMEDIATE waits), so two copies never both try to upgrade a
// read to a write, which SQLite refuses at once.
int PreferencesStore::EnsureSchema(std::string& whyNot) {
    bool exists = false;
    int rc = TableExists(db_, exists, whyNot);
    if (rc != SQLITE_OK || exists) return rc;
    rc = Exec(db_, "BEGIN IMMEDIATE", whyNot);
    if (rc == SQLITE_OK) rc = Exec(db_, kCreateTable, whyNot);
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT", whyNot);
    if (rc != SQLITE_OK && sqlite3_get_autocommit(db_) == 0) {
        std::string ignored;
        Exec(db_, "ROLLBACK", ignored);
    }
    return rc;
}

void PreferencesStore::OpenAfterDamage(const std::string& path, std::uint64_t inode,
                                       const std::string& damage) {
    const std::string what = "Preferences store '" + path + "' is damaged (" + damage + ")";
    std::string whyNot;
    values_.clear();
    if (InodeOf(path) != inode) {
        Log::Error(what + "; another copy of the game has already set it aside");
    } else {
        std::string aside = DatedAsideName(path);
        if (::rename(path.c_str(), aside.c_str()) != 0) {
            Log::Error(what + " and could not be moved aside (" + std::strerror(errno) +
                       "); left as it is, using defaults, progress of this run will not be saved");
            return;
        }
        if (!MoveJournalsAside(path, aside, whyNot)) {
            Log::Error(what + "; moved aside to '" + aside + "', but its journal " + whyNot +
                       " could not follow; using defaults, progress of this run will not be saved");
            return;
        }
        Log::Error(what + "; moved aside to '" + aside + "', starting with defaults");
    }
    if (OpenWithRetry(path, inode, whyNot) == SQLITE_OK) return;
    values_.clear();
    Log::Error("Preferences store '" + path + "' could not be created (" + whyNot +
               "); progress of this run will not be saved");
}

void PreferencesStore::KeepInMemory(const std::string& path, int rc, const std::string& whyNot) {
    std::string readWhy;
    int readRc = ReadSnapshot(path, readWhy);
    std::string cause =
        IsBusy(rc) ? "is in use by another copy of the game" : "cannot be written (" + whyNot + ")";
    std::string got = readRc == SQLITE_OK
                          ? "its progress is read"
                          : "its progress cannot be read (" + readWhy + "), using defaults";
    Log::Error("Preferences store '" + path + "' " + cause + "; " + got +
               ", progress of this run will not be saved");
}

// Reads the values of a store this run cannot write, then lets go of the file.
// Without write access to the folder SQLite cannot make the WAL index, so the
// second try reads the file as it stands (immutable: no locks, no index). That
// try is never made for a locked store, whose file may be mid-write.
int PreferencesStore::ReadSnapshot(const std::string& path, std::string& whyNot) {
    int rc = SQLITE_CANTOPEN;
    for (bool immutable : {false, true}) {
        CloseDatabase();
        std::string name = immutable ? "file:" + UriEscaped(path) + "?immutable=1" : path;
        rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) {
            whyNot = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        } else {
            sqlite3_busy_timeout(db_, kWriteWaitMs);
            rc = QuickCheck(db_, whyNot);
            if (rc == SQLITE_OK) rc = LoadAll(path, whyNot);
        }
        if (rc == SQLITE_OK || IsBusy(rc) || IsDamage(rc)) break;
    }
    CloseDatabase();
    if (rc != SQLITE_OK) values_.clear();
    return rc;
}

// Reads every row; unusable rows are logged once the whole read succeeded.
int PreferencesStore::LoadAll(const std::string& path, std::string& whyNot) {
    bool exists = false;
    int rc = TableExists(db_, exists, whyNot);
    if (rc != SQLITE_OK) return rc;
    ValueMap loaded;
    std::vector<std::string> unusable;
    if (exists) {
        sqlite3_stmt* all = nullptr;
        rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &all, nullptr);
        if (rc == SQLITE_OK) rc = ReadRows(all, loaded, unusable);
        if (rc != SQLITE_OK) whyNot = sqlite3_errmsg(db_);
        sqlite3_finalize(all);
        if (rc != SQLITE_OK) return rc;
    }
    values_ = std::move(loaded);
    for (const std::string& line : unusable)
        Log::Error("Preferences store '" + path + "': " + line);
    return SQLITE_OK;
}

int PreferencesStore::ReadRows(sqlite3_stmt* all, ValueMap& out,
                               std::vector<std::string>& unusable) {
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        if (sqlite3_column_type(all, 0) != SQLITE_TEXT) {
            unusable.push_back("a key that is not text is ignored");
            continue;
        }
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        std::string key(text, static_cast<size_t>(sqlite3_column_bytes(all, 0)));
        Value v;
        std::string problem;
        if (ParseRow(all, v, problem)) {
            out.insert_or_assign(std::move(key), v);
        } else {
            // Appended piece by piece: GCC 12 at -O3 takes `"'" + std::string`
            // for an overlapping copy (-Werror=restrict).
            std::string line = "'";
            line += Printable(key);
            line += "' holds ";
            line += problem;
            line += "; it counts as absent and reads give the default";
            unusable.push_back(std::move(line));
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool PreferencesStore::ParseRow(sqlite3_stmt* row, Value& v, std::string& problem) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
        problem = std::string("a kind that is ") + TypeName(sqlite3_column_type(row, 1));
        return false;
    }
    const sqlite3_int64 kind = sqlite3_column_int64(row, 1);
    const int type = sqlite3_column_type(row, 2);
    if (kind == static_cast<int>(Kind::Int)) {
        sqlite3_int64 i = type == SQLITE_INTEGER ? sqlite3_column_int64(row, 2) : 0;
        if (type != SQLITE_INTEGER || i < INT_MIN || i > INT_MAX) {
            problem = type != SQLITE_INTEGER ? std::string(TypeName(type)) + " as an int"
                                             : "an int outside 32 bits (" + std::to_string(i) + ")";
            return false;
        }
        v = Value{Kind::Int, static_cast<int>(i), 0.0f};
        return true;
    }
    if (kind == static_cast<int>(Kind::Float)) {
        bool numeric = type == SQLITE_FLOAT || type == SQLITE_INTEGER;
        double d = numeric ? sqlite3_column_double(row, 2) : 0.0;
        if (!numeric || !std::isfinite(d) || std::fabs(d) > FLT_MAX) {
            problem = numeric ? "a float that is not finite or beyond the float range"
                              : std::string(TypeName(type)) + " as a float";
            return false;
        }
        v = Value{Kind::Float, 0, static_cast<float>(d)};
        return true;
    }
    problem = "an unknown kind (" + std::to_string(kind) + ")";
    return false;
}

void PreferencesStore::CloseDatabase() {
    if (upsert_ != nullptr) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
    path_.clear();
}

PreferencesStore::~PreferencesStore() {
    if (upsert_ != nullptr && !unsaved_.empty()) {
        // Closing is not a frame: give the other copy the start-up wait.
        sqlite3_busy_timeout(db_, kOpenWaitMs);
        RetryUnsaved();
        for (const std::string& key : unsaved_) {
            Log::Error("Preference '" + key + "' could not be saved before closing");
        }
    }
    CloseDatabase();
}

int PreferencesStore::ReadInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.kind != Kind::Int) return defaultValue;
    return it->second.i;
}

float PreferencesStore::ReadFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.kind != Kind::Float) return defaultValue;
    return it->second.f;
}

bool PreferencesStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferencesStore::WriteInt(std::string_view key, int value) {
    Write(key, Value{Kind::Int, value, 0.0f});
}

void PreferencesStore::WriteFloat(std::string_view key, float value) {
    Write(key, Value{Kind::Float, 0, value});
}

void PreferencesStore::Write(std::string_view key, const Value& v) {
    const std::string& name = values_.insert_or_assign(std::string(key), v).first->first;
    if (upsert_ == nullptr) return;  // this run keeps its changes in memory, as logged at open
    if (v.kind == Kind::Float && !std::isfinite(v.f)) {
        unsaved_.erase(name);
        Log::Error("Preference '" + name + "' is not a finite number; kept for this run only");
        return;
    }
    std::string whyNot;
    if (!Persist(name, v, whyNot)) {
        unsaved_.insert(name);
        Log::Error("Preference '" + name + "' not saved (" + whyNot +
                   "); kept for this run and tried again with the next write");
        return;
    }
    unsaved_.erase(name);
    RetryUnsaved();
}

// Earlier writes that did not reach the file; stops at the first failure,
// since the rest would meet the same lock.
void PreferencesStore::RetryUnsaved() {
    std::string whyNot;
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        auto value = values_.find(*it);
        if (value != values_.end() && !Persist(value->first, value->second, whyNot)) return;
        it = unsaved_.erase(it);
    }
}

bool PreferencesStore::Persist(const std::string& key, const Value& v, std::string& whyNot) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(v.kind));
    if (v.kind == Kind::Int) {
        sqlite3_bind_int(upsert_, 3, v.i);
    } else {
        sqlite3_bind_double(upsert_, 3, static_cast<double>(v.f));
    }
    int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) whyNot = sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    return rc == SQLITE_DONE;
}

}  // namespace fc
