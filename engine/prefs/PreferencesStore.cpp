#include "engine/prefs/PreferencesStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"

namespace fc {

namespace {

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

// Creates the file owner-only before SQLite opens it, and tightens an
// existing one, so saved progress is never readable by other users.
void PrepareOwnerOnlyFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    ::chmod(path.c_str(), 0600);
}

bool Exec(sqlite3* db, const char* sql, std::string& whyNot) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    whyNot = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

}  // namespace

std::unique_ptr<PreferencesStore> PreferencesStore::InMemory() {
    return std::unique_ptr<PreferencesStore>(new PreferencesStore());
}

std::unique_ptr<PreferencesStore> PreferencesStore::OpenFolder(const std::string& folder) {
    std::unique_ptr<PreferencesStore> store(new PreferencesStore());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    ::chmod(folder.c_str(), 0700);
    const std::string path = (std::filesystem::path(folder) / kFileName).string();

    std::string whyNot;
    if (store->OpenDatabase(path, whyNot)) return store;

    // Damaged or unreadable: keep the old file for inspection, start afresh.
    std::string aside = DatedAsideName(path);
    std::filesystem::rename(path, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::rename(path + suffix, aside + suffix, ec);
    }
    Log::Error("Preferences store '" + path + "' could not be opened (" + whyNot +
               "); moved aside to '" + aside + "', using defaults");
    store->values_.clear();
    if (store->OpenDatabase(path, whyNot)) return store;
    Log::Error("Preferences store '" + path + "' could not be created (" + whyNot +
               "); progress of this run will not be saved");
    return InMemory();
}

bool PreferencesStore::OpenDatabase(const std::string& path, std::string& whyNot) {
    CloseDatabase();
    PrepareOwnerOnlyFile(path);
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        whyNot = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        CloseDatabase();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    bool ok = Exec(db_, "PRAGMA journal_mode=WAL", whyNot) &&
              Exec(db_, "PRAGMA synchronous=FULL", whyNot) &&
              Exec(db_,
                   "CREATE TABLE IF NOT EXISTS prefs("
                   "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL)",
                   whyNot) &&
              LoadAll(whyNot);
    if (ok) {
        const char* sql =
            "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
        if (sqlite3_prepare_v2(db_, sql, -1, &upsert_, nullptr) != SQLITE_OK) {
            whyNot = sqlite3_errmsg(db_);
            ok = false;
        }
    }
    if (!ok) {
        CloseDatabase();
        return false;
    }
    path_ = path;
    return true;
}

bool PreferencesStore::LoadAll(std::string& whyNot) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        whyNot = sqlite3_errmsg(db_);
        return false;
    }
    bool healthy = sqlite3_step(check) == SQLITE_ROW &&
                   std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)),
                               "ok") == 0;
    sqlite3_finalize(check);
    if (!healthy) {
        whyNot = "integrity check failed";
        return false;
    }
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &all, nullptr) !=
        SQLITE_OK) {
        whyNot = sqlite3_errmsg(db_);
        return false;
    }
    values_.clear();
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(all, 0);
        if (key == nullptr) continue;
        Value v;
        int kind = sqlite3_column_int(all, 1);
        if (kind == static_cast<int>(Kind::Int)) {
            v.kind = Kind::Int;
            v.i = sqlite3_column_int(all, 2);
        } else if (kind == static_cast<int>(Kind::Float)) {
            v.kind = Kind::Float;
            v.f = static_cast<float>(sqlite3_column_double(all, 2));
        } else {
            continue;  // a row this build does not understand counts as absent
        }
        values_[reinterpret_cast<const char*>(key)] = v;
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) {
        whyNot = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

void PreferencesStore::CloseDatabase() {
    if (upsert_ != nullptr) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
    path_.clear();
}

PreferencesStore::~PreferencesStore() { CloseDatabase(); }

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

bool PreferencesStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferencesStore::WriteInt(std::string_view key, int value) {
    Value v{Kind::Int, value, 0.0f};
    values_.insert_or_assign(std::string(key), v);
    Persist(key, v);
}

void PreferencesStore::WriteFloat(std::string_view key, float value) {
    Value v{Kind::Float, 0, value};
    values_.insert_or_assign(std::string(key), v);
    Persist(key, v);
}

void PreferencesStore::Persist(std::string_view key, const Value& v) {
    if (upsert_ == nullptr) return;
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(v.kind));
    if (v.kind == Kind::Int) {
        sqlite3_bind_int(upsert_, 3, v.i);
    } else {
        sqlite3_bind_double(upsert_, 3, static_cast<double>(v.f));
    }
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc != SQLITE_DONE) {
        // The value stays in memory for this run; the next write tries the disk again.
        Log::Error("Preference '" + std::string(key) + "' not saved: " + sqlite3_errmsg(db_));
    }
}

}  // namespace fc
