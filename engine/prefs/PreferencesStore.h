#pragma once
// The key-value preferences store: the game's only persistent state.
//
// Keys are text; values are 32-bit signed integers or 32-bit floats. Each
// key holds one kind: reading an int key that holds a float (or the reverse)
// yields the default, as for a missing key. Writes are durable when they
// return (SQLite, WAL journal, synchronous FULL), and values are cached in
// memory so reads never touch the disk.
//
// A file that cannot be opened or is damaged is moved aside under a dated
// name with an error line, and the store starts empty (every read gives its
// default); the game never stops for it. The file is readable by its owner only.

#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace fc {

class PreferencesStore {
public:
    static constexpr const char* kFileName = "preferences.db";

    // Opens (or creates) the store in `folder`, creating the folder (0700) if needed.
    static std::unique_ptr<PreferencesStore> OpenFolder(const std::string& folder);
    // A store that keeps values for this run only (tests, or when no folder can be used).
    static std::unique_ptr<PreferencesStore> InMemory();

    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    int ReadInt(std::string_view key, int defaultValue) const;
    int ReadInt(std::string_view key) const { return ReadInt(key, 0); }
    float ReadFloat(std::string_view key, float defaultValue) const;
    void WriteInt(std::string_view key, int value);
    void WriteFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;

    // The file in use; empty for an in-memory store.
    const std::string& FilePath() const { return path_; }

private:
    enum class Kind { Int = 0, Float = 1 };
    struct Value {
        Kind kind = Kind::Int;
        int i = 0;
        float f = 0.0f;
    };
    PreferencesStore() = default;
    bool OpenDatabase(const std::string& path, std::string& whyNot);
    bool LoadAll(std::string& whyNot);
    void CloseDatabase();
    void Persist(std::string_view key, const Value& v);

    std::map<std::string, Value, std::less<>> values_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace fc
