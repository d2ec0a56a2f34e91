// Fuzz target: the preferences store opened on a damaged file. The input
// becomes the store's file; the store opens it (setting it aside when SQLite
// calls it damaged), reads keys of both kinds, writes some and is closed.
// It must never crash, and a value written is read back as written while
// the store is open.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/prefs/PreferencesStore.h"
#include "game/mission/GameVocabulary.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

// Keys the game keeps, and one it never writes.
constexpr const char* kKeys[] = {fc::prefkeys::kCurrentMission, fc::prefkeys::kUnlockedMission,
                                 fc::prefkeys::kTotalGold,      fc::prefkeys::kMusicVolume,
                                 fc::prefkeys::kSensitivity,    "NoSuchKey"};

void Expect(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "preferences store: %s\n", what);
    std::abort();
}

void ReadEveryKey(const fc::PreferencesStore& store) {
    for (const char* key : kKeys) {
        (void)store.HasKey(key);
        (void)store.ReadInt(key, -1);
        (void)store.ReadFloat(key, -1.0f);
    }
}

void UseStore(const std::string& folder, int value) {
    std::unique_ptr<fc::PreferencesStore> store = fc::PreferencesStore::OpenFolder(folder);
    ReadEveryKey(*store);
    store->WriteInt(fc::prefkeys::kCurrentMission, value);
    store->WriteFloat(fc::prefkeys::kMusicVolume, 0.25f);
    Expect(store->ReadInt(fc::prefkeys::kCurrentMission, -1) == value, "int not read back");
    Expect(store->ReadFloat(fc::prefkeys::kMusicVolume, -1.0f) == 0.25f, "float not read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        fc::fuzz::QuietLog();
        return fc::fuzz::ScratchSubFolder("prefs");
    }();
    // Whatever the last run left (a store set aside, its -wal and -shm) goes.
    fc::fuzz::EmptyFolder(folder);
    fc::fuzz::WriteScratchFile(folder + "/" + fc::PreferencesStore::kFileName, data, size);
    UseStore(folder, 7);
    return 0;
}
