#pragma once
// The key-value preferences store: the game's only persistent state.
//
// Keys are text; values are 32-bit signed integers or 32-bit floats. There is
// no text kind. Values are cached in memory, so reads never touch the disk.
//
// Reads of the wrong kind. Each key holds one kind. Reading an int key as a
// float, or a float key as an int, yields the default given to the read (0 for
// the read without a default), exactly as for a missing key; HasKey() is still
// true. A stored row the game cannot use (a text or blob value, an int outside
// 32 bits, a float that is not finite or outside the float range, an unknown
// kind) is logged once when the store opens and counts as absent: HasKey() is
// false, every read yields its default, and the next write replaces it.
//
// Writes. A write updates memory at once and then the file (SQLite, WAL
// journal, synchronous FULL), durable when it returns. A store locked by
// another copy of the game is waited on for at most 100 ms per write, so a
// frame never stalls for longer; a write that fails is logged, its value stays
// in memory for the run, and it is tried again with the next write and when
// the store closes. A non-finite float is kept in memory only.
//
// Opening never stops the game and never loses a healthy store:
// - a file that SQLite reports as damaged (not a database, corrupt, failed
//   integrity check) is renamed aside under a dated name and a fresh store is
//   started; if the rename fails, the file is left as it is and the run keeps
//   its values in memory. The log says which happened.
// - a store locked by another copy is waited on for up to a second; then its
//   values are read if SQLite allows it (else the defaults are used) and the
//   run keeps its changes in memory, with one error line. It is never renamed.
// - a store that cannot be written (read-only folder or file, someone else's
//   folder) is read for the run and the run keeps its changes in memory, with
//   one error line.
// Several copies opening the same new folder at once all come up on the file.
//
// Modes. A folder or file the store creates is owner-only (0700 folders, 0600
// file; SQLite gives its -wal and -shm files the file's mode). An existing
// folder or file keeps its mode and owner.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace fc {

class PreferencesStore {
  public:
    static constexpr const char* kFileName = "preferences.db";

    // Opens (or creates) the store in `folder`, creating missing folders
    // owner-only. Always returns a store; see above for what a failure gives.
    static std::unique_ptr<PreferencesStore> OpenFolder(const std::string& folder);
    // A store that keeps values for this run only (tests, or when no folder can be used).
    static std::unique_ptr<PreferencesStore> InMemory();

    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // The stored int, or `defaultValue` when absent or of the float kind.
    int ReadInt(std::string_view key, int defaultValue) const;
    // The stored int, or 0 when absent or of the float kind (use after HasKey).
    int ReadInt(std::string_view key) const { return ReadInt(key, 0); }
    // The stored float, or `defaultValue` when absent or of the int kind.
    float ReadFloat(std::string_view key, float defaultValue) const;
    void WriteInt(std::string_view key, int value);
    void WriteFloat(std::string_view key, float value);
    // True when the key holds a usable value of either kind.
    bool HasKey(std::string_view key) const;

    // The file being written; empty when this run's changes stay in memory.
    const std::string& FilePath() const { return path_; }

  private:
    enum class Kind { Int = 0, Float = 1 };
    struct Value {
        Kind kind = Kind::Int;
        int i = 0;
        float f = 0.0f;
    };
    using ValueMap = std::map<std::string, Value, std::less<>>;

    PreferencesStore() = default;
    int OpenWithRetry(const std::string& path, std::uint64_t& inode, std::string& whyNot);
    int OpenForWriting(const std::string& path, int waitMs, std::string& whyNot);
    void OpenAfterDamage(const std::string& path, std::uint64_t inode, const std::string& damage);
    void KeepInMemory(const std::string& path, int rc, const std::string& whyNot);
    int ReadSnapshot(const std::string& path, std::string& whyNot);
    int EnsureSchema(std::string& whyNot);
    int LoadAll(const std::string& path, std::string& whyNot);
    static int ReadRows(sqlite3_stmt* all, ValueMap& out, std::vector<std::string>& unusable);
    static bool ParseRow(sqlite3_stmt* row, Value& v, std::string& problem);
    void CloseDatabase();
    void Write(std::string_view key, const Value& v);
    bool Persist(const std::string& key, const Value& v, std::string& whyNot);
    void RetryUnsaved();

    ValueMap values_;
    std::set<std::string, std::less<>> unsaved_;  // keys whose last write did not reach the file
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace fc
